#include <QApplication>

#include "app/application.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_desktop.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    pixolo::install_font_substitutions();
    pixolo::apply_classic_style();
    pixolo::QtDesktop desktop;
    pixolo::Application application(desktop);
    pixolo::start_program(application);
    return app.exec();
}
