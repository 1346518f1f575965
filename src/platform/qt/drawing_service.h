#pragma once
// The Qt desktop's drawings of pictures: a picture widget asks for its picture at its size in
// device pixels, every ask made in one turn of the event loop goes to the workers as one
// batch (a page's six cells, or its forty icons), and each drawing comes back to the GUI
// thread, to the widget that asked, as soon as it is ready. The event loop never decodes.

#include <QObject>
#include <functional>
#include <vector>

#include "platform/picture/drawing_pool.h"

namespace pixolo {

class DrawingService : public QObject {
public:
    // Runs on the GUI thread with the drawing asked for.
    using Deliver = std::function<void(const QImage& drawn)>;

    // The application's service, made on first use; it goes with the application.
    static DrawingService& instance();

    // `wanted` is asked on a worker, `deliver` runs on the GUI thread; neither runs for a
    // drawing nobody wants any more by the time its turn comes.
    void ask(picture::Drawing drawing, Deliver deliver);
    // Returns once every drawing asked for so far has been delivered.
    void wait_until_delivered();

private:
    explicit DrawingService(QObject* parent);
    void start_asked();

    picture::DrawingPool pool_;
    std::vector<picture::Drawing> asked_;
    std::vector<Deliver> delivers_;
};

}  // namespace pixolo
