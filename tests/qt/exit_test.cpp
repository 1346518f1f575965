// The end of the program on real widgets: a program of its own, started in a folder with one
// picture, ends while the move/copy dialog waits in its nested loop, from a close of the
// main window confirmed with Yes. Every window goes, the handler that opened the dialog
// goes no further, and the application's event loop returns 0, as a Qt program ends.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_desktop.h"
#include "qt_test_support.h"

namespace pixolo::testing {
namespace {

struct PictureFolder : WorkFolder {
    PictureFolder()
    {
        save("pixolo.ini", QByteArray("PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n"));
        save("A.BMP", encode::encode_test_bmp("bmp24", 32, 24));
    }
};

// The text of every message box that comes on the screen, however briefly.
struct BoxesShown : QObject {
    BoxesShown() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(object); box && event->type() == QEvent::Show)
            texts.push_back(box->text());
        return false;
    }
    QStringList texts;
};

TEST(Exit, EndsEveryLoopAndNoHandlerGoesOn)
{
    PictureFolder folder;
    QtDesktop desktop;
    Application application(desktop);
    Program& p = application.program;
    start_past_the_splash(application);
    FormWindow& main_window = *desktop.window_of(p.main.form);
    QTest::mouseClick(main_window.findChild<QPushButton*>("mainok"), Qt::LeftButton);
    ASSERT_TRUE(p.windows.user_click(p.main.Image3[0]));

    BoxesShown shown;
    QTimer answering;  // Yes to every box
    QObject::connect(&answering, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    answering.start(0);
    QWidget* dialog = nullptr;
    QTimer::singleShot(0, [&] {
        // From the main loop, as a user would: M/C opens the dialog and waits in its loop.
        QTimer::singleShot(0, [&] {
            dialog = desktop.window_of(*p.windows.find_open("MVCP"));
            main_window.close();  // the window manager's close command, confirmed with Yes
        });
        QTest::mouseClick(main_window.findChild<QPushButton*>("movcpy"), Qt::LeftButton);
    });
    const int status = QApplication::exec();

    EXPECT_EQ(status, 0);
    // No question of a delete after it, not even one that an ended loop would not wait for.
    EXPECT_EQ(shown.texts.join(" | ").toStdString(), "Pixoloを終了します。");
    EXPECT_TRUE(p.windows.ended());
    EXPECT_EQ(p.windows.find_open("main"), nullptr);
    EXPECT_EQ(p.windows.find_open("MVCP"), nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(main_window.isVisible());
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath("A.BMP")));
}

}  // namespace
}  // namespace pixolo::testing
