#include "platform/picture/drawing_pool.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <memory>
#include <new>
#include <numeric>

namespace pixolo::picture {

namespace {

// A drawing too big for the memory left comes out empty, as an image too big to allocate
// does: a worker must not end the program.
QImage drawn(const Drawing& d, Picture::Helpers helpers)
{
    try {
        return d.picture.drawn(d.size, helpers);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// A batch as its workers share it: the order to draw in, the next place in that order no
// worker has taken, and how many workers are still at it.
struct Batch {
    std::vector<Drawing> drawings;
    DrawingPool::Ready ready;
    std::vector<std::size_t> order;
    std::atomic<std::size_t> next{0};
    std::atomic<int> working{0};
    std::promise<void> finished;

    // A picture drawn alone shares its rows with idle workers; a batch's pictures are drawn
    // a worker each.
    void work()
    {
        const auto helpers = drawings.size() == 1 ? Picture::Helpers::idle_workers : Picture::Helpers::none;
        for (std::size_t at; (at = next.fetch_add(1)) < order.size();) {
            const std::size_t i = order[at];
            if (const Drawing& d = drawings[i]; !d.wanted || d.wanted())
                ready(i, drawn(d, helpers));
        }
        if (working.fetch_sub(1) == 1)
            finished.set_value();
    }
};

// Natural area stands for the cost of a drawing: decoding reads every source pixel.
double area_of(const Drawing& d) { return d.picture.natural_width() * d.picture.natural_height(); }

// Waking a worker costs about as long as decoding this many pixels, and longer on a busy
// machine: a batch of small bitmaps, such as a page of icons, is drawn by as few workers as
// its pixels keep busy. A metafile's cost lies in its records, which its size does not tell:
// it is worth a worker of its own.
constexpr double pixels_worth_a_worker = 256 * 1024;

double pixels_of_work(const Drawing& d)
{
    if (d.picture.kind() == PictureKind::metafile)
        return pixels_worth_a_worker;
    return twips_to_pixels(twips_to_pixels(area_of(d)));
}

int workers_for(const std::vector<Drawing>& drawings, int most)
{
    double pixels = 0;
    for (const Drawing& d : drawings)
        pixels += pixels_of_work(d);
    const double kept_busy = std::max(1.0, std::ceil(pixels / pixels_worth_a_worker));
    return static_cast<int>(std::min({double(drawings.size()), double(most), kept_busy}));
}

std::vector<std::size_t> biggest_first(const std::vector<Drawing>& drawings)
{
    std::vector<std::size_t> order(drawings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return area_of(drawings[a]) > area_of(drawings[b]); });
    return order;
}

}  // namespace

DrawingPool::DrawingPool(int workers) { threads_.setMaxThreadCount(std::max(1, workers)); }

DrawingPool::~DrawingPool() { wait(); }

std::shared_future<void> DrawingPool::start(std::vector<Drawing> drawings, Ready ready)
{
    auto batch = std::make_shared<Batch>();
    batch->order = biggest_first(drawings);
    batch->drawings = std::move(drawings);
    batch->ready = std::move(ready);
    std::shared_future<void> finished = batch->finished.get_future().share();
    const int workers = workers_for(batch->drawings, threads_.maxThreadCount());
    batch->working = workers;
    if (workers == 0)
        batch->finished.set_value();
    for (int w = 0; w < workers; ++w)
        threads_.start([batch] { batch->work(); });
    return finished;
}

void DrawingPool::wait() { threads_.waitForDone(); }

std::vector<QImage> draw_together(DrawingPool& pool, std::vector<Drawing> batch)
{
    std::vector<QImage> drawn(batch.size());
    pool.start(std::move(batch), [&drawn](std::size_t i, const QImage& image) { drawn[i] = image; }).wait();
    return drawn;
}

}  // namespace pixolo::picture
