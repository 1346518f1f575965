#include "started_program.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <stdexcept>

#include "platform/qt/form_window.h"
#include "qt_test_support.h"

namespace pixolo::testing {

namespace {

std::unique_ptr<StartedProgram> instance;

// How the splash stands, noted before its timer falls due.
SplashSeen seen(const FormWindow& window)
{
    return {true, window.windowFlags(), window.windowModality(), QApplication::activeModalWidget() == &window,
            window.frameGeometry()};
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

StartedProgram::StartedProgram() : application(desktop)
{
    start_past_the_splash(application, [this](Form& splash) { this->splash = seen(*desktop.window_of(splash)); });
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
