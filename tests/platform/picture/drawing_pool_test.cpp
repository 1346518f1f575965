// Pictures drawn from worker threads: a picture's drawing is made once however many threads
// ask for it, a thread never waits for a drawing under way when it only looks, and a batch
// is drawn together on no more workers than it has pictures and their pixels keep busy,
// skipping what nobody wants.

#include "platform/picture/drawing_pool.h"
#include "platform/picture/shared_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace pixolo::picture {
namespace {

// A bitmap of one colour that counts how often it is decoded, and that can be held at its
// first row until the test lets it go on.
struct CountedBitmap {
    explicit CountedBitmap(QSize size, QRgb colour = 0xFF336699, std::shared_future<void> gate = {})
    {
        auto counter = decodes;
        auto entered = std::make_shared<std::promise<void>>();
        started = entered->get_future().share();
        picture = Picture::from_rows(size, PictureKind::bitmap, [=](RowSink& sink) {
            if (++*counter == 1)
                entered->set_value();
            if (gate.valid())
                gate.wait();
            const std::vector<Argb> row(static_cast<std::size_t>(size.width()), colour);
            sink.begin(size.width(), size.height());
            for (int y = 0; y < size.height(); ++y)
                sink.row(y, row.data());
            return true;
        });
    }

    std::shared_ptr<std::atomic<int>> decodes = std::make_shared<std::atomic<int>>(0);
    std::shared_future<void> started;  // the first decode has begun
    Picture picture;
};

TEST(PictureDrawing, ThreadsAskingForOneSizeShareOneDecode)
{
    const CountedBitmap bitmap(QSize(400, 300));
    std::vector<QImage> drawn(8);
    {
        std::vector<std::jthread> threads;
        for (auto& image : drawn)
            threads.emplace_back([&] { image = bitmap.picture.drawn(QSize(40, 30)); });
    }
    EXPECT_EQ(*bitmap.decodes, 1);
    for (const QImage& image : drawn) {
        ASSERT_EQ(image.size(), QSize(40, 30));
        EXPECT_EQ(image.pixel(20, 15), 0xFF336699);
        EXPECT_EQ(image.cacheKey(), drawn[0].cacheKey());  // the one drawing, shared
    }
}

TEST(PictureDrawing, LookingNeverWaitsForADrawingUnderWay)
{
    std::promise<void> release;
    const CountedBitmap bitmap(QSize(400, 300), 0xFF336699, release.get_future().share());
    std::jthread worker([&] { bitmap.picture.drawn(QSize(40, 30)); });
    bitmap.started.wait();
    EXPECT_TRUE(bitmap.picture.drawn_if_ready(QSize(40, 30)).isNull());
    release.set_value();
    worker.join();
    EXPECT_EQ(bitmap.picture.drawn_if_ready(QSize(40, 30)).size(), QSize(40, 30));
    EXPECT_TRUE(bitmap.picture.drawn_if_ready(QSize(20, 15)).isNull());  // a size not drawn yet
    EXPECT_EQ(*bitmap.decodes, 1);
}

TEST(PictureDrawing, PixelsInMemoryAreDrawnAtOnce)
{
    QImage pixels(20, 10, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    const Picture artwork = Picture::from_image(pixels);
    EXPECT_EQ(artwork.drawn_if_ready(QSize(40, 20)).size(), QSize(40, 20));
    EXPECT_EQ(artwork.drawn_if_ready(QSize(40, 20)).pixelColor(39, 19), QColor(Qt::darkCyan));
}

// The ready calls of a batch: which drawing, on which thread.
struct Deliveries {
    std::mutex lock;
    std::vector<std::size_t> order;
    std::set<std::thread::id> threads;

    DrawingPool::Ready ready()
    {
        return [this](std::size_t i, const QImage&) {
            const std::lock_guard guard(lock);
            order.push_back(i);
            threads.insert(std::this_thread::get_id());
        };
    }
};

TEST(DrawingPool, DrawsABatchTogetherInItsOwnOrder)
{
    std::vector<CountedBitmap> bitmaps;
    for (int i = 0; i < 6; ++i)
        bitmaps.emplace_back(QSize(200 + 100 * i, 150), qRgb(40 * i, 0, 255 - 40 * i));
    std::vector<Drawing> batch;
    for (const auto& bitmap : bitmaps)
        batch.push_back({bitmap.picture, QSize(20, 15), {}});
    DrawingPool pool(3);
    const std::vector<QImage> drawn = draw_together(pool, batch);
    ASSERT_EQ(drawn.size(), bitmaps.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].pixel(10, 7), qRgb(40 * int(i), 0, 255 - 40 * int(i)));
        EXPECT_EQ(*bitmaps[i].decodes, 1);
    }
}

TEST(DrawingPool, UsesNoMoreWorkersThanPicturesOrItsSize)
{
    const struct {
        int workers, pictures;
        std::size_t at_most;
    } cases[] = {{8, 2, 2}, {2, 40, 2}, {1, 6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.pictures) + " pictures");
        DrawingPool pool(c.workers);
        std::vector<Drawing> batch;
        for (int i = 0; i < c.pictures; ++i)
            batch.push_back({CountedBitmap(QSize(320, 320)).picture, QSize(32, 32), {}});
        Deliveries deliveries;
        pool.start(batch, deliveries.ready()).wait();
        EXPECT_EQ(deliveries.order.size(), std::size_t(c.pictures));
        EXPECT_LE(deliveries.threads.size(), c.at_most);
    }
}

// Forty icons are less work than waking a second worker would cost.
TEST(DrawingPool, DrawsABatchOfSmallBitmapsOnOneWorker)
{
    DrawingPool pool(8);
    std::vector<Drawing> batch;
    for (int i = 0; i < 40; ++i)
        batch.push_back({CountedBitmap(QSize(32, 32)).picture, QSize(32, 32), {}});
    Deliveries deliveries;
    pool.start(batch, deliveries.ready()).wait();
    EXPECT_EQ(deliveries.order.size(), batch.size());
    EXPECT_EQ(deliveries.threads.size(), 1u);
}

// One worker shows the order: the biggest picture first, the rest as they came.
TEST(DrawingPool, DrawsTheBiggestPicturesFirst)
{
    const QSize sizes[] = {{100, 100}, {400, 300}, {100, 100}, {800, 600}};
    std::vector<Drawing> batch;
    for (const QSize size : sizes)
        batch.push_back({CountedBitmap(size).picture, QSize(10, 10), {}});
    DrawingPool pool(1);
    Deliveries deliveries;
    pool.start(batch, deliveries.ready()).wait();
    EXPECT_EQ(deliveries.order, (std::vector<std::size_t>{3, 1, 0, 2}));
}

// A page replaced while its batch waits for a worker: its pictures are never decoded.
TEST(DrawingPool, SkipsWhatNobodyWantsWhenItsTurnComes)
{
    std::promise<void> release;
    const CountedBitmap busy(QSize(400, 300), 0xFF000000, release.get_future().share());
    const CountedBitmap replaced(QSize(200, 150)), kept(QSize(100, 75));
    std::atomic<bool> page_replaced = false;
    DrawingPool pool(1);
    Deliveries first, second;
    const auto busy_done = pool.start({{busy.picture, QSize(40, 30), {}}}, first.ready());
    busy.started.wait();
    const auto wanted_while_shown = [&] { return !page_replaced; };
    const auto page_done = pool.start({{replaced.picture, QSize(20, 15), wanted_while_shown}, {kept.picture, QSize(10, 7), {}}},
                                      second.ready());
    page_replaced = true;
    release.set_value();
    page_done.wait();
    EXPECT_EQ(*replaced.decodes, 0);
    EXPECT_EQ(*kept.decodes, 1);
    EXPECT_EQ(second.order, (std::vector<std::size_t>{1}));
}

// A bitmap whose decoder can start at any row, as an uncompressed one's can: it records the
// bands its decodes were asked for. Its rows differ, so a band joined out of place shows.
struct BandedBitmap {
    explicit BandedBitmap(QSize size)
    {
        picture = Picture::from_rows(size, PictureKind::bitmap, [size, asked = asked](RowSink& sink) {
            sink.begin(size.width(), size.height());
            const RowBand band = sink.rows_wanted();
            asked->add(band);
            std::vector<Argb> row(static_cast<std::size_t>(size.width()));
            for (int y = std::max(band.first, 0); y < std::min(band.end, size.height()); ++y) {
                std::fill(row.begin(), row.end(), 0xFF000000 | Argb(y * 7919));
                sink.row(y, row.data());
            }
            return true;
        });
    }

    struct Asked {
        std::mutex lock;
        std::vector<RowBand> bands;
        void add(RowBand band)
        {
            const std::lock_guard guard(lock);
            bands.push_back(band);
        }
    };
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    Picture picture;
};

// 2000 x 1600 pixels are enough for six bands: as many as the machine has threads for.
TEST(DrawingPool, APictureDrawnAloneSharesItsRowsAndAPagesPicturesKeepAWorkerEach)
{
    const QSize large(2000, 1600), shown(1350, 1080);
    const std::size_t bands = std::min(6, SharedWork::most_threads());
    DrawingPool pool(6);
    const BandedBitmap alone(large);
    const QImage drawn = draw_together(pool, {{alone.picture, shown, {}}})[0];
    EXPECT_EQ(alone.asked->bands.size(), bands);
    EXPECT_EQ(drawn, BandedBitmap(large).picture.drawn(shown, Picture::Helpers::none));

    std::vector<BandedBitmap> page(6, BandedBitmap(large));
    std::vector<Drawing> batch;
    for (BandedBitmap& bitmap : page) {
        bitmap = BandedBitmap(large);
        batch.push_back({bitmap.picture, shown, {}});
    }
    for (const QImage& cell : draw_together(pool, batch))
        EXPECT_EQ(cell, drawn);
    for (const BandedBitmap& bitmap : page)
        EXPECT_EQ(bitmap.asked->bands, (std::vector<RowBand>{{0, large.height()}})) << "one decode of every row";
}

TEST(DrawingPool, AnEmptyBatchIsDoneAtOnce)
{
    DrawingPool pool(2);
    EXPECT_TRUE(draw_together(pool, {}).empty());
}

}  // namespace
}  // namespace pixolo::picture
