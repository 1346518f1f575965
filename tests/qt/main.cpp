// The binding's tests run on real widgets and real fonts, with the look the program has,
// without a display: on the offscreen platform unless told otherwise, since the build lists
// the tests by running this program where there may be no display.

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/language.h"
#include "started_program.h"

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pixolo::install_qt_translation();
    pixolo::install_font_substitutions();
    pixolo::apply_classic_style();
    const int result = RUN_ALL_TESTS();
    pixolo::testing::stop_started_program();
    return result;
}
