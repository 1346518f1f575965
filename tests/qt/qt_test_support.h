#pragma once
// What the binding's tests share: the model's geometry in pixels, counted independently of
// the binding, and answering message boxes from inside their modal loops.

#include <cmath>
#include <functional>

#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QRect>
#include <QTemporaryDir>
#include <QTimer>

#include "encode/encoded.h"
#include <QWidget>

#include "platform/ui/control.h"

namespace pixolo {
class Form;
struct Application;
}

namespace pixolo::testing {

inline int pixels(Twips twips) { return static_cast<int>(std::lround(twips / 15.0)); }

inline QRect pixel_rect(Twips left, Twips top, Twips width, Twips height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

// The pixel size a named font is drawn at: the system face and the 9.75-point Mincho at the
// size their glyphs had on the screen the program was written for, 14 and 12 pixels, so
// that every caption fits; any other at its points on a screen of 96 dots an inch.
inline int screen_pixels(FontFace face, double points)
{
    if (face == FontFace::system && points == 13.5)
        return 14;
    if (face == FontFace::mincho && points == 9.75)
        return 12;
    return static_cast<int>(std::lround(points * 96 / 72));
}

// Pixels of `area` that differ from its top left corner: the ink of whatever is drawn there.
int ink(const QImage& shot, const QRect& area);

// A temporary folder made the current directory, as the program's controls list it when
// they are built; the directory before it comes back at the end.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return dir_.path(); }
    void save(const char* name, const QByteArray& bytes) const;
    void save(const char* name, const encode::Encoded& bytes) const;

private:
    const QString before_;
    QTemporaryDir dir_;
};

// The widget as it shows once every picture in it has been drawn: the first grab paints it,
// which asks the workers for the pictures it lacks, and the second shows what they drew.
QPixmap grab_drawn(QWidget& widget);

// Whether the binding gives the control a widget of its own.
bool has_widget(const Control& control);

// The object name the binding gives a control's widget.
QString name_of(const Control& control);

// The text a button, label, text box or combo box shows; empty for other widgets.
QString widget_text(const QWidget& widget);

// Starts the program, letting the splash's timer fall due at once instead of after two
// seconds: its own handler closes it, as it would. `on_splash` sees it first.
void start_past_the_splash(Application& application, const std::function<void(Form&)>& on_splash = {});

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
