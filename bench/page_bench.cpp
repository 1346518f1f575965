// A page of pictures as the program draws it. First the decoding alone, in one process:
// the page's six cells drawn together on the drawing pool beside the same six one after
// another; Qt's reader and smooth scale on the same six one after another (the peer: a page
// drawn cell by cell in paint handlers); the page-cache read of the six files (the floor);
// and the slowest of the six alone, which a page drawn together can at best come down to,
// also measured in turn with the page.
// Forty icons likewise, as one batch and one by one, and the batch beside Qt's in turn.
//
// Then the real program on the offscreen platform, a page from the click on "All Select" until
// every cell shows its picture: how long that takes, the longest the event loop was kept from
// the ticks of a timer meanwhile and the longest the click's handler took; for six
// 12-megapixel pictures also the memory the page takes at its peak and keeps once shown, and
// for the corpus's largest metafiles and forty large icons, the longest the event loop was
// busy at a stretch.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "encode/ico_encoder.h"
#include "fixtures.h"
#include "peak_memory.h"
#include "platform/picture/drawing_pool.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/picture_widget.h"
#include "platform/qt/qt_desktop.h"
#include "references.h"

namespace {

using namespace pixolo;
using encode::BmpKind;

// A 32-bit bitmap with a version 5 header and its colour masks, as editors write them.
std::string v5_bitmap(int width, int height)
{
    const QImage image = encode::bmp_test_pattern(BmpKind::bmp32, width, height).convertToFormat(QImage::Format_ARGB32);
    encode::BmpFields fields;
    fields.info_header_size = 124;
    fields.width = width;
    fields.height = height;
    fields.bit_count = 32;
    fields.compression = 3;  // BI_BITFIELDS
    fields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    fields.pixel_data.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            fields.pixel_data.insert(fields.pixel_data.end(), {std::uint8_t(qBlue(line[x])), std::uint8_t(qGreen(line[x])),
                                                               std::uint8_t(qRed(line[x])), std::uint8_t(qAlpha(line[x]))});
    }
    return bench::write_fixture("v5_" + std::to_string(width) + "x" + std::to_string(height) + ".bmp", encode::write_bmp(fields));
}

// 1.6 to 12 megapixels, in the depths a folder of photographs and scans holds.
const std::vector<std::string>& mixed_page()
{
    static const std::vector<std::string> files = {
        bench::bitmap(BmpKind::bmp24, 4000, 3000), bench::bitmap(BmpKind::bmp8, 3000, 2000), v5_bitmap(2500, 2000),
        bench::bitmap(BmpKind::rle8, 2400, 1800),  bench::bitmap(BmpKind::bmp24, 1600, 1000), bench::bitmap(BmpKind::bmp8, 2000, 1500),
    };
    return files;
}

const std::vector<std::string>& forty_icons()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        for (int i = 0; i < 40; ++i)
            paths.push_back(bench::write_fixture("icon" + std::to_string(i) + ".ico", encode::encode_test_ico(32, 32)));
        return paths;
    }();
    return files;
}

// An icon whose only entry is a 256 x 256 PNG, as icons made for large displays are.
encode::Encoded png_icon()
{
    return encode::encode_icon({{encode::bmp_test_pattern(BmpKind::bmp32, 256, 256), 32, true}});
}

const std::vector<std::string>& forty_png_icons()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        for (int i = 0; i < 40; ++i)
            paths.push_back(bench::write_fixture("png_icon" + std::to_string(i) + ".ico", png_icon()));
        return paths;
    }();
    return files;
}

QSize natural_pixels(const Picture& picture)
{
    return {int(std::lround(twips_to_pixels(picture.natural_width()))), int(std::lround(twips_to_pixels(picture.natural_height())))};
}

picture::DrawingPool& pool()
{
    static picture::DrawingPool pool;
    return pool;
}

// The files read, then drawn into their cells together, as the program draws a page.
void together(const std::vector<std::string>& files)
{
    std::vector<picture::Drawing> batch;
    for (const auto& file : files)
        if (const auto picture = read_picture(file))
            batch.push_back({*picture, bench::fitted(natural_pixels(*picture)), {}});
    benchmark::DoNotOptimize(picture::draw_together(pool(), std::move(batch)));
}

void qt_cell(const std::string& path) { bench::qt_read_and_scale(path, bench::fitted); }

void one_by_one(const std::vector<std::string>& files, void (*read)(const std::string&))
{
    for (const auto& file : files)
        read(file);
}

// Writes over twice the memory a large processor cache holds. A page's six files go through
// the caches together and push each other out; one file drawn again and again would find
// much of itself still there, and look faster alone than it ever is on a page.
void evict_caches()
{
    static std::vector<std::uint8_t> sweep(std::size_t{64} << 20);
    for (std::size_t i = 0; i < sweep.size(); i += 64)
        ++sweep[i];
    benchmark::ClobberMemory();
}

// Each run starts with caches that hold none of its files, as a page step does.
void run_page(benchmark::State& state, const std::function<void()>& page)
{
    page();  // the page cache holds the files from here on
    for (auto _ : state) {
        state.PauseTiming();
        evict_caches();
        state.ResumeTiming();
        page();
    }
    state.counters["peak_MiB"] = bench::peak_growth_mib(page);
}

double seconds_for(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The file of the page that takes longest to draw alone, by the best of three tries.
std::string slowest_cell(const std::vector<std::string>& files)
{
    auto alone = [](const std::string& file) {
        double best = 1e9;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, seconds_for([&] { bench::ours(file); }));
        return best;
    };
    return *std::max_element(files.begin(), files.end(),
                             [&](const std::string& a, const std::string& b) { return alone(a) < alone(b); });
}

void register_decoding(const std::string& name, const std::vector<std::string>& (*files)())
{
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"together", [files] { together(files()); }},
        {"one_by_one", [files] { one_by_one(files(), bench::ours); }},
        {"qt_one_by_one", [files] { one_by_one(files(), qt_cell); }},
        {"floor", [files] { one_by_one(files(), bench::page_cache_read); }},
        {"slowest_alone", [files, slowest = std::string()]() mutable {
             if (slowest.empty())
                 slowest = slowest_cell(files());
             bench::ours(slowest);
         }},
    };
    for (const auto& [who, page] : cases)
        benchmark::RegisterBenchmark((name + "/" + who).c_str(), [page = page](benchmark::State& state) {
            run_page(state, page);
        })->Unit(benchmark::kMillisecond)->Iterations(20);
}

// The page and its slowest cell alone in turn, iteration by iteration, so that both meet the
// machine in the same state: on a shared machine the speed of one core drifts from one case
// to the next by more than the page differs from its slowest cell.
void register_page_beside_slowest_cell(const std::string& name, const std::vector<std::string>& (*files)())
{
    benchmark::RegisterBenchmark((name + "/together_beside_slowest_alone").c_str(), [files](benchmark::State& state) {
        const std::string slowest = slowest_cell(files());
        together(files());
        double page_seconds = 0, alone_seconds = 0;
        for (auto _ : state) {
            evict_caches();
            const double page = seconds_for([&] { together(files()); });
            evict_caches();
            alone_seconds += seconds_for([&] { bench::ours(slowest); });
            page_seconds += page;
            state.SetIterationTime(page);
        }
        state.counters["slowest_alone_ms"] = 1000 * alone_seconds / double(state.iterations());
        state.counters["page_per_slowest"] = page_seconds / alone_seconds;
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The page drawn together and Qt's one by one in turn, iteration by iteration, for the same
// reason: the ratio of their medians, which a scheduling delay in one iteration does not move.
void register_together_beside_qt(const std::string& name, const std::vector<std::string>& (*files)())
{
    benchmark::RegisterBenchmark((name + "/together_beside_qt_one_by_one").c_str(), [files](benchmark::State& state) {
        together(files());
        one_by_one(files(), qt_cell);
        std::vector<double> ours, qt;
        for (auto _ : state) {
            evict_caches();
            ours.push_back(seconds_for([&] { together(files()); }));
            evict_caches();
            qt.push_back(seconds_for([&] { one_by_one(files(), qt_cell); }));
            state.SetIterationTime(ours.back());
        }
        state.counters["qt_median_ms"] = 1000 * median(qt);
        state.counters["together_median_ms"] = 1000 * median(ours);
        state.counters["together_per_qt"] = median(ours) / median(qt);
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
}

// The folder the program starts in, holding the settings of the view it starts in: made the
// current directory before the program's lists read it.
struct StartFolder {
    explicit StartFolder(const char* start_mode)
    {
        std::ofstream(path("pixolo.ini"), std::ios::binary) << "PBRUSH\r\nICONEDIT\r\n4000\r\n" << start_mode << "\r\n2\r\n \r\n";
        std::filesystem::current_path(dir.path().toStdString());
    }
    std::string path(const QString& name) const { return dir.filePath(name).toStdString(); }
    void write(const QString& name, const encode::Encoded& bytes) const
    {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    QTemporaryDir dir;
};

// One page shown by the running program: the click, then the event loop until every cell
// has its drawing, with a timer ticking every `tick_ms` throughout. The longest gap between
// its ticks is the longest the event loop was kept from them, plus one tick.
struct PageShown {
    double seconds;
    double longest_gap_ms;
    double click_ms;  // the click's handler, which loads the page
};

PageShown show_page(Program& program, const std::vector<PictureWidget*>& cells, int tick_ms)
{
    auto all_drawn = [&] { return std::all_of(cells.begin(), cells.end(), [](PictureWidget* c) { return !c->drawn().isNull(); }); };

    QEventLoop loop;
    QElapsedTimer clock, since_tick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    double longest_gap_ms = 0, click_ms = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest_gap_ms = std::max(longest_gap_ms, since_tick.nsecsElapsed() / 1e6);
        since_tick.start();
        if (all_drawn())
            loop.quit();
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        program.windows.user_click(program.main.mainok);
        click_ms = clock.nsecsElapsed() / 1e6;
    });
    since_tick.start();
    ticker.start(tick_ms);
    loop.exec();
    return {clock.nsecsElapsed() / 1e9, longest_gap_ms, click_ms};
}

std::vector<PictureWidget*> cells_of(QWidget& window, const std::vector<Control*>& images)
{
    std::vector<PictureWidget*> cells;
    for (const Control* image : images)
        cells.push_back(window.findChild<PictureWidget*>(QString::fromStdString(image->display_name())));
    return cells;
}

// The program started in the folder, a page of its pictures shown again and again: the time
// to show it, the longest gap between ticks, the longest click and, where asked, the memory.
void run_program_page(benchmark::State& state, int tick_ms, bool memory,
                      std::vector<Control*> (*images)(Program&))
{
    QtDesktop desktop;
    Application application(desktop);
    Program& program = application.program;
    start_program(application);  // the splash takes its two seconds here
    QWidget& window = *desktop.window_of(program.main.form);
    const std::vector<PictureWidget*> cells = cells_of(window, images(program));
    auto page = [&] {
        const PageShown shown = show_page(program, cells, tick_ms);
        program.windows.user_click(program.main.R_SET);
        return shown;
    };
    page();
    double longest_gap_ms = 0, longest_click_ms = 0;
    for (auto _ : state) {
        const PageShown shown = page();
        state.SetIterationTime(shown.seconds);
        longest_gap_ms = std::max(longest_gap_ms, shown.longest_gap_ms);
        longest_click_ms = std::max(longest_click_ms, shown.click_ms);
    }
    state.counters["longest_gap_ms"] = longest_gap_ms;
    state.counters["longest_click_ms"] = longest_click_ms;
    if (!memory)
        return;
    state.counters["peak_MiB"] = bench::peak_growth_mib([&] { page(); });
    const long before = bench::resident_kib("VmRSS:");
    show_page(program, cells, tick_ms);
    state.counters["held_MiB"] = double(bench::resident_kib("VmRSS:") - before) / 1024.0;
    program.windows.user_click(program.main.R_SET);
}

template <std::size_t cells>
std::vector<Control*> all_of(ControlArray<cells>& images)
{
    std::vector<Control*> controls;
    for (std::size_t i = 0; i < cells; ++i)
        controls.push_back(&images[int(i)]);
    return controls;
}

std::vector<Control*> picture_cells_of(Program& program) { return all_of(program.main.Image3); }
std::vector<Control*> icon_cells_of(Program& program) { return all_of(program.main.Image1); }

// Six 12-megapixel photographs, with a 10 ms timer ticking.
void BM_ProgramPageOfSix12MP(benchmark::State& state)
{
    const StartFolder folder("BMP");
    const auto bytes = encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp24, 4000, 3000), {BmpKind::bmp24});
    for (int i = 0; i < picture_cells; ++i)
        folder.write(QString("PHOTO%1.BMP").arg(i), bytes);
    run_program_page(state, 10, true, picture_cells_of);
}
BENCHMARK(BM_ProgramPageOfSix12MP)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The corpus's six largest metafiles (2.8 MB down to 29 KB), with a 1 ms timer ticking: a
// gap beyond 17 ms is the event loop busy for more than a frame.
void BM_ProgramPageOfTheLargestMetafiles(benchmark::State& state)
{
    const StartFolder folder("BMP");
    const char* names[] = {"lo_apple", "lo_firestation", "lo_penguin", "lo_eiffel", "lo_soup", "lo_sign_ja"};
    for (const char* name : names) {
        const std::string source = std::string(PIXOLO_CORPUS_DIR) + "/wmf/" + name + ".wmf";
        if (!std::filesystem::exists(source)) {
            state.SkipWithError("the corpus is not at hand");
            return;
        }
        std::filesystem::create_symlink(source, folder.path(QString(name).toUpper() + ".WMF"));
    }
    run_program_page(state, 1, false, picture_cells_of);
}
BENCHMARK(BM_ProgramPageOfTheLargestMetafiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Forty icons of six sizes each (256 x 256 down to 16 x 16, 360 KB a file), with a 1 ms timer.
void BM_ProgramPageOfFortyLargeIcons(benchmark::State& state)
{
    const StartFolder folder("ICON");
    std::vector<encode::IconImage> images;
    for (const int size : {256, 128, 64, 48, 32, 16})
        images.push_back({encode::bmp_test_pattern(BmpKind::bmp32, size, size), 32});
    const encode::Encoded icon = encode::encode_icon(images);
    for (int i = 0; i < icon_cells; ++i)
        folder.write(QString("ICON%1.ICO").arg(i, 2, 10, QChar('0')), icon);
    run_program_page(state, 1, false, icon_cells_of);
}
BENCHMARK(BM_ProgramPageOfFortyLargeIcons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Forty icons whose only entry is a 256 x 256 PNG, with a 1 ms timer: the load judges each
// entry by its chunks, and its pixels are inflated as its cell is drawn.
void BM_ProgramPageOfFortyPngIcons(benchmark::State& state)
{
    const StartFolder folder("ICON");
    const encode::Encoded icon = png_icon();
    for (int i = 0; i < icon_cells; ++i)
        folder.write(QString("ICON%1.ICO").arg(i, 2, 10, QChar('0')), icon);
    run_program_page(state, 1, false, icon_cells_of);
}
BENCHMARK(BM_ProgramPageOfFortyPngIcons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    install_font_substitutions();
    apply_classic_style();
    QImageReader::setAllocationLimit(0);
    register_decoding("page_of_six", mixed_page);
    register_page_beside_slowest_cell("page_of_six", mixed_page);
    register_decoding("forty_icons", forty_icons);
    register_together_beside_qt("forty_icons", forty_icons);
    register_together_beside_qt("forty_png_icons", forty_png_icons);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
