// The slide show's display step on a 1920 x 1080 screen, against decoding the same file
// alone, and beside the peer and the floor of references.h. The step is the program's own:
// a headless program opens the slide show on a folder holding one picture, the open runs the
// step (load, size label, fit), and the modal driver then draws Image1's picture at the size
// it was fitted to, as the window paints it, and closes the show. Decoding alone is
// read_picture and the picture's pixels at its natural size; the peer reads the file with Qt
// and scales it smoothly to the size the step fitted it to. Peak memory is the growth of the
// resident set during one run.

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "encode/wmf_encoder.h"
#include "peak_memory.h"
#include "platform/headless/headless_desktop.h"
#include "platform/picture/load.h"
#include "platform/picture/wmf/format.h"
#include "references.h"
#include "slideshow/slideshow.h"

namespace {

using namespace pixolo;

constexpr int screen_width = 1920, screen_height = 1080;

// A folder holding the settings file and one picture, the current directory while the
// program is made, so that its file list holds that picture alone.
struct ShowFolder {
    ShowFolder(const std::string& name, const encode::Encoded& bytes)
    {
        write("pixolo.ini", "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n");
        write(name, std::string(bytes.begin(), bytes.end()));
        path = QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString(), std::ios::binary)
            << content;
    }

    QTemporaryDir dir;
    std::string path;
};

// A started headless program whose slide show, once opened, draws its picture and closes.
struct ShowProgram {
    explicit ShowProgram(const ShowFolder& folder)
    {
        desktop.set_screen(screen_width, screen_height);
        desktop.set_modal_driver([this](Form& form) { drive(form); });
        const auto before = std::filesystem::current_path();
        std::filesystem::current_path(folder.dir.path().toStdString());
        application = std::make_unique<Application>(desktop);
        start_program(*application);
        std::filesystem::current_path(before);
    }

    // The splash closes on its timer; the show is drawn once, as its window paints it.
    void drive(Form& form)
    {
        if (form.Name != "SSHOWFORM") {
            desktop.wait_until([&form] { return !form.is_open(); }, 60'000);
            return;
        }
        const Control& image = form["Image1"];
        fitted = QSize(int(std::lround(twips_to_pixels(image.Width))), int(std::lround(twips_to_pixels(image.Height))));
        size_label = form["Label5"].Caption();
        benchmark::DoNotOptimize(image.Picture().drawn(fitted));
        application->program.windows.unload(form);
    }

    HeadlessDesktop desktop;
    std::unique_ptr<Application> application;
    QSize fitted;
    std::string size_label;
};


encode::Encoded photo(encode::BmpKind kind, int width, int height)
{
    return encode::encode_bmp(encode::bmp_test_pattern(kind, width, height), {kind});
}

// A metafile of a few thousand records, 2400 x 1600 pixels: rows of filled rectangles and
// ellipses in many brushes.
encode::Encoded busy_metafile()
{
    encode::WmfWriter writer;
    writer.header.objects = 2;
    writer.window(0, 0, 6000, 4000);
    for (int i = 0; i < 1000; ++i) {
        writer.create_brush(0, qRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256));
        writer.select(0);
        const int x = (i % 40) * 150, y = (i / 40) * 160;
        writer.box_record(i % 2 ? picture::wmf::META_ELLIPSE : picture::wmf::META_RECTANGLE, {x, y, x + 140, y + 150});
        writer.delete_object(0);
    }
    return writer.placeable({0, 0, 6000, 4000}, 240);
}

void show_step(benchmark::State& state, const ShowFolder& folder)
{
    ShowProgram shown(folder);
    auto once = [&] { SHOW_S_Click(shown.application->program, shown.application->show); };
    once();
    if (shown.size_label == "32×32" || !shown.desktop.journal().empty())
        return state.SkipWithError("the show did not load the picture");
    for (auto _ : state)
        once();
    state.counters["peak_MiB"] = bench::peak_growth_mib(once);
    state.SetLabel("drawn at " + std::to_string(shown.fitted.width()) + "x" + std::to_string(shown.fitted.height()));
}

// Times `once`, which says whether it did its work, and takes its peak memory; a case whose
// first run fails is skipped with `failure`.
template <class Once>
void measure(benchmark::State& state, Once once, const char* failure)
{
    if (!once())
        return state.SkipWithError(failure);
    for (auto _ : state)
        once();
    state.counters["peak_MiB"] = bench::peak_growth_mib(once);
}

void decode_alone(benchmark::State& state, const ShowFolder& folder)
{
    const auto once = [&] {
        const auto picture = read_picture(folder.path);
        if (picture)
            benchmark::DoNotOptimize((*picture).image());
        return bool(picture);
    };
    measure(state, once, "the picture does not decode");
}

void peer(benchmark::State& state, const ShowFolder& folder)
{
    QSize fitted;
    {
        ShowProgram shown(folder);
        SHOW_S_Click(shown.application->program, shown.application->show);
        fitted = shown.fitted;
    }
    measure(state, [&] { return bench::qt_read_and_scale(folder.path, [fitted](QSize) { return fitted; }); },
            "Qt has no reader for this file");
}

void floor(benchmark::State& state, const ShowFolder& folder)
{
    for (auto _ : state)
        bench::page_cache_read(folder.path);
}

using Case = void (*)(benchmark::State&, const ShowFolder&);

void register_case(const std::string& name, const std::string& file, std::function<encode::Encoded()> bytes)
{
    const auto folder = std::make_shared<std::unique_ptr<ShowFolder>>();
    auto made = [folder, file, bytes]() -> const ShowFolder& {
        if (!*folder)
            *folder = std::make_unique<ShowFolder>(file, bytes());
        return **folder;
    };
    const std::pair<const char*, Case> cases[] = {
        {"show_step", show_step}, {"decode_alone", decode_alone}, {"peer", peer}, {"floor", floor}};
    for (const auto& [who, run] : cases)
        benchmark::RegisterBenchmark((name + "/" + who).c_str(), [made, run = run](benchmark::State& state) {
            run(state, made());
        })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The step's own cost beside the picture's: the window, its controls, the labels and the fit.
    register_case("bmp8_64x48", "SMALL.BMP", [] { return encode::encode_test_bmp("bmp8", 64, 48); });
    register_case("bmp24_4000x3000", "PHOTO.BMP", [] { return photo(encode::BmpKind::bmp24, 4000, 3000); });
    // 4 megapixels shown at 1393 x 1048, a reduction of 1.65 to 1: the box filter's mildest.
    register_case("bmp24_2304x1728", "PHOTO.BMP", [] { return photo(encode::BmpKind::bmp24, 2304, 1728); });
    register_case("bmp8_2304x1728", "PHOTO.BMP", [] { return photo(encode::BmpKind::bmp8, 2304, 1728); });
    register_case("wmf_card_1920x1080", "CARD.WMF", [] { return encode::encode_test_wmf(screen_width, screen_height); });
    register_case("wmf_1000_shapes_2400x1600", "SHAPES.WMF", busy_metafile);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
