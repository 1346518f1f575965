#pragma once
// Pictures drawn together, as a page draws its cells: a batch is shared out among a few
// workers of the pool's own, each taking the next picture nobody has taken yet, so forty
// icons cost as few tasks as six photographs and no worker idles while pictures are left.
// Each of a batch's pictures is drawn by one worker; a batch of one picture shares its rows
// with the idle workers (see Picture::Helpers).

#include <QSize>
#include <QThreadPool>
#include <cstddef>
#include <functional>
#include <future>
#include <vector>

#include "platform/picture/picture.h"

namespace pixolo::picture {

// One picture to draw at one size.
struct Drawing {
    Picture picture;
    QSize size;
    // Asked on the worker when the drawing's turn comes: one nobody wants any more (its page
    // was replaced) is skipped. Empty: always wanted.
    std::function<bool()> wanted;
};

class DrawingPool {
public:
    // Called on the worker that drew the batch's drawing `index`; a skipped drawing has no call.
    using Ready = std::function<void(std::size_t index, const QImage& drawn)>;

    // At most `workers` threads at once: by default one for each core.
    explicit DrawingPool(int workers = QThread::idealThreadCount());
    // Waits for the drawings under way.
    ~DrawingPool();

    // Starts drawing the batch on as many workers as it has pictures and their pixels keep
    // busy, up to the pool's size;
    // the biggest pictures go first, so that on a machine of few cores the slowest one does
    // not start last. The future is ready once the whole batch has been drawn.
    std::shared_future<void> start(std::vector<Drawing> batch, Ready ready);
    // Returns once every batch started has been drawn.
    void wait();

private:
    QThreadPool threads_;
};

// Draws the batch on the pool, together, and returns the drawings in the batch's order; a
// drawing that was skipped is a null image.
std::vector<QImage> draw_together(DrawingPool& pool, std::vector<Drawing> batch);

}  // namespace pixolo::picture
