#pragma once
// An image or picture box: draws its picture from the top left corner, stretched to the
// widget or at its natural size.

#include <QPixmap>
#include <QWidget>

#include "platform/picture/picture.h"

namespace pixolo {

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    PictureWidget(bool stretch, QWidget* parent);

    void set_picture(const Picture& picture);
    // What is drawn, at the size it is drawn; for tests.
    const QPixmap& drawn() const;

signals:
    void pressed();
    void double_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize drawn_size() const;

    const bool stretch_;
    Picture picture_;
    // The picture as drawn at its size, kept here as well as in the picture, which other
    // widgets may draw at other sizes: a repaint only copies pixels.
    mutable QPixmap cache_;
};

}  // namespace pixolo
