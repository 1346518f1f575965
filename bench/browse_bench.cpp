// Browsing costs: listing a large directory, filling a page of big pictures, and repainting
// a full page.

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "platform/headless/headless_desktop.h"
#include "platform/picture/load.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/drawing_service.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_desktop.h"
#include "platform/system/directory.h"

extern char** environ;

namespace {

using namespace pixolo;
using encode::BmpKind;

// 100,000 empty files, `matching` of them named like pictures.
std::string large_directory(int matching)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto& dir = made[matching];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < 100000; ++i) {
            const std::string name = "FILE" + std::to_string(i) + (i < matching ? ".BMP" : ".TXT");
            close(open((dir->path().toStdString() + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644));
        }
    }
    return dir->path().toStdString();
}

void BM_ListFiles(benchmark::State& state)
{
    const std::string dir = large_directory(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(system::list_files(dir, "*.BMP;*.RLE;*.WMF"));
}
BENCHMARK(BM_ListFiles)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListFilesWithLs(benchmark::State& state)
{
    const std::string dir = large_directory(static_cast<int>(state.range(0)));
    char* argv[] = {const_cast<char*>("ls"), const_cast<char*>("-f"), const_cast<char*>(dir.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        posix_spawnp(&child, "ls", &quiet, nullptr, argv, environ);
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_ListFilesWithLs)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Six pictures of 2 to 12 megapixels in mixed depths, with a settings file.
struct PageFolder {
    QTemporaryDir dir;
    std::vector<std::string> files;
    PageFolder()
    {
        const struct {
            BmpKind kind;
            int width, height;
        } pictures[] = {{BmpKind::bmp24, 4000, 3000}, {BmpKind::bmp8, 2000, 1000}, {BmpKind::bmp32, 2500, 2000},
                        {BmpKind::bmp4, 3000, 2000}, {BmpKind::bmp24, 1600, 1250}, {BmpKind::rle8, 2400, 1800}};
        for (const auto& p : pictures) {
            const auto bytes = encode::encode_bmp(encode::bmp_test_pattern(p.kind, p.width, p.height), {p.kind});
            files.push_back(dir.filePath(QString("P%1.BMP").arg(files.size())).toStdString());
            std::ofstream(files.back(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
        }
        std::ofstream(dir.filePath("pixolo.ini").toStdString(), std::ios::binary)
            << "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
        std::filesystem::current_path(dir.path().toStdString());
    }
};

QSize shown_size(const Control& image)
{
    return QSize(int(std::lround(image.Width / 15)), int(std::lround(image.Height / 15)));
}

// From the click on "All Select" to the six pictures drawn at their cell sizes.
void BM_AllSelectPage(benchmark::State& state)
{
    PageFolder folder;
    HeadlessDesktop desktop;
    desktop.add_drive({{"/", "/"}, true});
    desktop.set_modal_driver([&](Form& modal) { desktop.wait_until([&] { return !modal.is_open(); }, 10000); });
    for (auto _ : state) {
        state.PauseTiming();
        Application application(desktop);
        Program& program = application.program;
        start_program(application);
        state.ResumeTiming();
        program.windows.user_click(program.main.mainok);
        for (int i = 0; i < picture_cells; ++i)
            benchmark::DoNotOptimize(program.main.Image3[i].Picture().drawn(shown_size(program.main.Image3[i])));
    }
}
BENCHMARK(BM_AllSelectPage)->Unit(benchmark::kMillisecond);

// `count` small pictures, one file hard-linked under every name, in a folder whose last
// change lies an hour back, as a folder the user browses has stood for a while.
std::string settled_picture_folder(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto& dir = made[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        const std::string first = dir->path().toStdString() + "/P0.BMP";
        const auto bytes = encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp8, 16, 12), {BmpKind::bmp8});
        std::ofstream(first, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        for (int i = 1; i < count; ++i)
            link(first.c_str(), (dir->path().toStdString() + "/P" + std::to_string(i) + ".BMP").c_str());
        std::ofstream(dir->filePath("pixolo.ini").toStdString(), std::ios::binary)
            << "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
    }
    const std::int64_t hour_ago = time(nullptr) - 3600;
    const struct timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
    utimensat(AT_FDCWD, dir->path().toStdString().c_str(), times, 0);
    return dir->path().toStdString();
}

// One step with 次 to the next page of six, in a folder of range(0) pictures; with range(1)
// the folder changed just before each step, so that its file list is read anew.
void BM_PageStep(benchmark::State& state)
{
    const std::string folder = settled_picture_folder(static_cast<int>(state.range(0)));
    const bool changed = state.range(1) != 0;
    std::filesystem::current_path(folder);
    HeadlessDesktop desktop;
    desktop.add_drive({{"/", "/"}, true});
    desktop.set_modal_driver([&](Form& modal) { desktop.wait_until([&] { return !modal.is_open(); }, 10000); });
    Application application(desktop);
    Program& program = application.program;
    start_program(application);
    program.windows.user_click(program.main.mainok);
    for (auto _ : state) {
        if (changed || !program.main.MAINSTEP.Enabled()) {
            state.PauseTiming();
            if (!program.main.MAINSTEP.Enabled()) {  // the last page: back to the first
                program.windows.user_click(program.main.R_SET);
                program.windows.user_click(program.main.mainok);
            }
            if (changed)
                utimensat(AT_FDCWD, folder.c_str(), nullptr, 0);
            state.ResumeTiming();
        }
        program.windows.user_click(program.main.MAINSTEP);
    }
}
BENCHMARK(BM_PageStep)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"files", "changed"})
    ->Unit(benchmark::kMillisecond);

// The same six files decoded and drawn at the same sizes, with no page around them.
void BM_SixDecodesAlone(benchmark::State& state)
{
    PageFolder folder;
    for (auto _ : state)
        for (const auto& file : folder.files) {
            const auto picture = read_picture(file);
            const double scale = std::min({1.0, 2300.0 / picture->natural_width(), 2100.0 / picture->natural_height()});
            benchmark::DoNotOptimize(picture->drawn(QSize(int(std::lround(picture->natural_width() * scale / 15)),
                                                          int(std::lround(picture->natural_height() * scale / 15)))));
        }
}
BENCHMARK(BM_SixDecodesAlone)->Unit(benchmark::kMillisecond);

// A full repaint of the main window showing a page, rendered into a pixmap: the pictures
// are drawn already, so this neither decodes nor rescales.
void BM_RepaintFullPage(benchmark::State& state)
{
    PageFolder folder;
    QtDesktop desktop;
    Application application(desktop);
    Program& program = application.program;
    start_program(application);  // the splash takes its two seconds here
    program.windows.user_click(program.main.mainok);
    QWidget* window = desktop.window_of(program.main.form);
    window->grab();  // which asks for the cells' drawings
    DrawingService::instance().wait_until_delivered();
    for (auto _ : state)
        benchmark::DoNotOptimize(window->grab());
}
BENCHMARK(BM_RepaintFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    install_font_substitutions();
    apply_classic_style();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
