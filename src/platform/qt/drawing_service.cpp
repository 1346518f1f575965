#include "platform/qt/drawing_service.h"

#include <QCoreApplication>
#include <memory>

namespace pixolo {

DrawingService::DrawingService(QObject* parent) : QObject(parent) {}

DrawingService& DrawingService::instance()
{
    static DrawingService* service = nullptr;
    if (!service) {
        service = new DrawingService(QCoreApplication::instance());
        QObject::connect(service, &QObject::destroyed, [] { service = nullptr; });
    }
    return *service;
}

// The batch starts when the event loop next has control: by then the handler that filled
// the page has returned, and every cell has its picture and its size.
void DrawingService::ask(picture::Drawing drawing, Deliver deliver)
{
    if (asked_.empty())
        QMetaObject::invokeMethod(this, &DrawingService::start_asked, Qt::QueuedConnection);
    asked_.push_back(std::move(drawing));
    delivers_.push_back(std::move(deliver));
}

void DrawingService::start_asked()
{
    if (asked_.empty())
        return;
    auto delivers = std::make_shared<std::vector<Deliver>>(std::move(delivers_));
    delivers_.clear();
    pool_.start(std::move(asked_), [this, delivers](std::size_t i, const QImage& drawn) {
        QMetaObject::invokeMethod(this, [delivers, i, drawn] { (*delivers)[i](drawn); }, Qt::QueuedConnection);
    });
    asked_.clear();
}

void DrawingService::wait_until_delivered()
{
    start_asked();
    pool_.wait();
    QCoreApplication::sendPostedEvents(this);
}

}  // namespace pixolo
