#pragma once
// What the binding's tests share: the model's geometry in pixels, counted independently of
// the binding, and answering message boxes from inside their modal loops.

#include <cmath>
#include <functional>

#include <QMessageBox>
#include <QRect>
#include <QTimer>

#include "platform/ui/control.h"

namespace pixolo::testing {

inline int pixels(Twips twips) { return static_cast<int>(std::lround(twips / 15.0)); }

inline QRect pixel_rect(Twips left, Twips top, Twips width, Twips height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

// Answers the next message box that opens; it looks from the box's own event loop, since
// the code that opened the box does not return until it is answered.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void(QMessageBox&)> answer);

    bool answered() const { return answered_; }
    QString title, text;  // of the box it answered

private:
    QTimer watch_;
    std::function<void(QMessageBox&)> answer_;
    bool answered_ = false;
};

}  // namespace pixolo::testing
