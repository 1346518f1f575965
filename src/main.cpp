#include <QApplication>
#include <iostream>

#include "app/application.h"
#include "app/command_line.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/display.h"
#include "platform/qt/fonts.h"
#include "platform/qt/identity.h"
#include "platform/qt/language.h"
#include "platform/qt/qt_desktop.h"
#include "program/artwork.h"

namespace {

// The program's own objects go before the application does.
int run_program(const pixolo::Launch& launch)
{
    pixolo::QtDesktop desktop;
    pixolo::Application application(desktop);
    pixolo::start_program(application, launch.location);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[])
{
    const pixolo::Launch launch = pixolo::read_command_line(argc, argv, std::cout, std::cerr);
    if (launch.exit_status)
        return *launch.exit_status;
    if (!pixolo::display_available()) {
        std::cerr << "pixolo: no display to show windows on; set DISPLAY, or run it under xvfb-run\n";
        return 1;
    }
    // The arguments are ours, read above; Qt sees only the program's name.
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    pixolo::set_identity(PIXOLO_APP_ID, pixolo::application_icons());
    pixolo::install_qt_translation();
    pixolo::install_font_substitutions();
    pixolo::apply_classic_style();
    const int status = run_program(launch);
    pixolo::end_before_wayland_teardown(status);
    return status;
}
