#include "started_program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <memory>
#include <stdexcept>

#include "platform/qt/form_window.h"

namespace pixolo::testing {

namespace {

std::unique_ptr<StartedProgram> instance;

// Notes how the splash stands, then lets its timer fall due at once instead of after two
// seconds: its own handler closes it, as it would.
void hurry_splash(StartedProgram& started)
{
    WindowSystem& windows = started.program.windows;
    Form* splash = windows.find_open("Form1");
    if (!splash)
        return;
    const FormWindow& window = *started.desktop.window_of(*splash);
    started.splash = {true, window.windowFlags(), window.windowModality(),
                      QApplication::activeModalWidget() == &window, window.frameGeometry()};
    windows.tick((*splash)["Timer1"]);
}

}  // namespace

// The settings as the program ships them, in the file's own form, so start-up shows no error.
ProgramFolder::ProgramFolder()
{
    QFile file(QDir(dir.path()).filePath(QStringLiteral("pixolo.ini")));
    if (!file.open(QIODevice::WriteOnly) || file.write("PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n") < 0)
        throw std::runtime_error("cannot write pixolo.ini");
    QDir::setCurrent(dir.path());
}

StartedProgram::StartedProgram() : program(desktop)
{
    QTimer splash_watch;
    QObject::connect(&splash_watch, &QTimer::timeout, [this] { hurry_splash(*this); });
    splash_watch.start(0);
    start_program(program);
}

QMainWindow& StartedProgram::main_window() const { return *desktop.window_of(program.main.form); }

StartedProgram& started_program()
{
    if (!instance)
        instance = std::make_unique<StartedProgram>();
    return *instance;
}

void stop_started_program() { instance.reset(); }

}  // namespace pixolo::testing
