#include "platform/qt/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/geometry.h"

namespace pixolo {

PictureWidget::PictureWidget(bool stretch, QWidget* parent) : QWidget(parent), stretch_(stretch) {}

void PictureWidget::set_picture(const Picture& picture)
{
    picture_ = picture;
    cache_ = QPixmap();
    update();
}

QSize PictureWidget::drawn_size() const
{
    if (stretch_)
        return size();
    return {to_pixels(picture_.natural_width()), to_pixels(picture_.natural_height())};
}

const QPixmap& PictureWidget::drawn() const
{
    const QSize size = drawn_size();
    if (picture_.empty() || size.isEmpty())
        cache_ = QPixmap();
    else if (cache_.size() != size)
        cache_ = QPixmap::fromImage(picture_.drawn(size));
    return cache_;
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    if (const QPixmap& pixmap = drawn(); !pixmap.isNull())
        QPainter(this).drawPixmap(0, 0, pixmap);
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void PictureWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit double_clicked();
}

}  // namespace pixolo
