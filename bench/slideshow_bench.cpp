// The slide show's display step on a 1920 x 1080 screen, against decoding the same file
// alone. The step is the program's own: a headless program opens the slide show on a
// folder holding one picture, the open runs the step (load, size label, fit), and the
// modal driver then draws Image1's picture at the size it was fitted to, as the window
// paints it, and closes the show. Decoding alone is read_picture and the picture's pixels
// at its natural size. Peak memory is the growth of the resident set during one run.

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
#include "platform/picture/wmf_format.h"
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


encode::Encoded twelve_megapixels()
{
    return encode::encode_bmp(encode::bmp_test_pattern(encode::BmpKind::bmp24, 4000, 3000), {encode::BmpKind::bmp24});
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

void decode_alone(benchmark::State& state, const ShowFolder& folder)
{
    auto once = [&] {
        const auto picture = read_picture(folder.path);
        if (picture)
            benchmark::DoNotOptimize((*picture).image());
        return bool(picture);
    };
    if (!once())
        return state.SkipWithError("the picture does not decode");
    for (auto _ : state)
        once();
    state.counters["peak_MiB"] = bench::peak_growth_mib(once);
}

void register_case(const std::string& name, const std::string& file, std::function<encode::Encoded()> bytes)
{
    const auto folder = std::make_shared<std::unique_ptr<ShowFolder>>();
    auto made = [folder, file, bytes]() -> const ShowFolder& {
        if (!*folder)
            *folder = std::make_unique<ShowFolder>(file, bytes());
        return **folder;
    };
    benchmark::RegisterBenchmark((name + "/show_step").c_str(), [made](benchmark::State& state) {
        show_step(state, made());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/decode_alone").c_str(), [made](benchmark::State& state) {
        decode_alone(state, made());
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The step's own cost beside the picture's: the window, its controls, the labels and the fit.
    register_case("bmp8_64x48", "SMALL.BMP", [] { return encode::encode_test_bmp("bmp8", 64, 48); });
    register_case("bmp24_4000x3000", "PHOTO.BMP", twelve_megapixels);
    register_case("wmf_card_1920x1080", "CARD.WMF", [] { return encode::encode_test_wmf(screen_width, screen_height); });
    register_case("wmf_1000_shapes_2400x1600", "SHAPES.WMF", busy_metafile);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
