// Start-up costs: from process start to the splash on screen, and building the main window
// with and without its widgets.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/application.h"
#include "platform/headless/headless_desktop.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_desktop.h"

extern char** environ;

namespace {

constexpr const char* splash_child = "--until-splash";

// A folder with a settings file, so no error box stands before the splash.
struct StartFolder {
    QTemporaryDir dir;
    StartFolder()
    {
        std::ofstream(QDir(dir.path()).filePath("pixolo.ini").toStdString(), std::ios::binary)
            << "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
        std::filesystem::current_path(dir.path().toStdString());
    }
};

// The child: the program as main.cpp starts it, ending as the splash is first painted.
class ExitOnSplashPaint : public QObject {
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->objectName() == "Form1")
            _exit(0);
        return false;
    }
};

int run_until_splash(int argc, char** argv)
{
    QApplication app(argc, argv);
    ExitOnSplashPaint filter;
    app.installEventFilter(&filter);
    pixolo::install_font_substitutions();
    pixolo::apply_classic_style();
    pixolo::QtDesktop desktop;
    pixolo::Application application(desktop);
    pixolo::start_program(application);
    return 1;  // the splash never showed
}

void BM_ProcessStartToSplash(benchmark::State& state)
{
    StartFolder folder;
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0)
        return state.SkipWithError("cannot find this program");
    char* argv[] = {self, const_cast<char*>(splash_child), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, self, nullptr, nullptr, argv, environ) != 0 || waitpid(child, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the child did not reach the splash");
    }
}
BENCHMARK(BM_ProcessStartToSplash)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainWindowModel(benchmark::State& state)
{
    StartFolder folder;
    pixolo::HeadlessDesktop desktop;
    desktop.add_drive({{"/", "/"}, true});
    for (auto _ : state) {
        pixolo::Application application(desktop);
        benchmark::DoNotOptimize(&application);
    }
}
BENCHMARK(BM_MainWindowModel)->Unit(benchmark::kMicrosecond);

void BM_MainWindowWidgets(benchmark::State& state)
{
    StartFolder folder;
    pixolo::QtDesktop desktop;
    for (auto _ : state) {
        pixolo::Program program(desktop);
        desktop.window_loaded(program.main.form);
        desktop.window_unloaded(program.main.form);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_MainWindowWidgets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == splash_child)
        return run_until_splash(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pixolo::install_font_substitutions();
    pixolo::apply_classic_style();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
