#include "platform/qt/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/qt/drawing_service.h"
#include "platform/qt/geometry.h"

namespace pixolo {

PictureWidget::PictureWidget(bool stretch, QWidget* parent) : QWidget(parent), stretch_(stretch) {}

PictureWidget::~PictureWidget() { ++*generation_; }

void PictureWidget::set_picture(const Picture& picture)
{
    picture_ = picture;
    forget_drawing();
    update();
}

void PictureWidget::forget_drawing()
{
    ++*generation_;
    cache_ = QPixmap();
    asked_ = QSize();
}

// The model's pixels are logical ones; the screen may have more of its own to each.
QSize PictureWidget::device_size() const
{
    const QSize logical = stretch_ ? size() : QSize(to_pixels(picture_.natural_width()), to_pixels(picture_.natural_height()));
    const qreal ratio = devicePixelRatioF();
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

const QPixmap& PictureWidget::drawn()
{
    if (const QSize size = device_size(); !picture_.empty() && !size.isEmpty() && cache_.size() != size)
        take_or_ask(size);
    return cache_;
}

void PictureWidget::take_or_ask(QSize size)
{
    if (const QImage ready = picture_.drawn_if_ready(size); !ready.isNull())
        keep(ready);
    else if (asked_ != size)
        ask(size);
}

void PictureWidget::ask(QSize size)
{
    forget_drawing();
    asked_ = size;
    const std::uint64_t generation = *generation_;
    auto wanted = [ticket = generation_, generation] { return *ticket == generation; };
    auto deliver = [widget = QPointer<PictureWidget>(this), generation](const QImage& drawn) {
        if (widget && *widget->generation_ == generation) {
            widget->keep(drawn);
            widget->update();
        }
    };
    DrawingService::instance().ask({picture_, size, std::move(wanted)}, std::move(deliver));
}

void PictureWidget::keep(const QImage& drawn)
{
    cache_ = QPixmap::fromImage(drawn);
    cache_.setDevicePixelRatio(devicePixelRatioF());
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
