#pragma once
// An image or picture box: draws its picture from the top left corner, stretched to the
// widget or at its natural size, in the screen's device pixels. A picture that must still be
// decoded or rendered is drawn by the desktop's workers; until its drawing comes back the
// widget shows nothing of it, as before any picture is drawn.

#include <QPixmap>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/picture/picture.h"

namespace pixolo {

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    PictureWidget(bool stretch, QWidget* parent);
    ~PictureWidget() override;

    void set_picture(const Picture& picture);
    // What is drawn, in device pixels; a null pixmap while the drawing is under way.
    const QPixmap& drawn();

signals:
    void pressed();
    void double_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize device_size() const;
    // Keeps the drawing for the present picture and size when it is at hand; otherwise asks
    // the workers for it, once.
    void take_or_ask(QSize size);
    void ask(QSize size);
    void keep(const QImage& drawn);
    void forget_drawing();

    const bool stretch_;
    Picture picture_;
    // The picture as drawn at the widget's device size, kept here as well as in the picture,
    // which other widgets may draw at other sizes: a repaint only copies pixels.
    QPixmap cache_;
    // The size the workers were asked to draw the present picture at; empty if they were not.
    QSize asked_;
    // Moves on with every change of picture or size: a drawing asked for under an older
    // number is not wanted, and is dropped if it arrives, so no cell shows a page it no
    // longer holds. The workers read it too.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace pixolo
