// The main window's command keys on real widgets: a key goes to the window before the widget
// that has the focus, and stays with that widget when its command is disabled. Seven pictures,
// so 次 has a page to show.

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMenuBar>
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
#include "started_program.h"

namespace pixolo::testing {
namespace {

struct SevenPictures : WorkFolder {
    SevenPictures()
    {
        save("pixolo.ini", QByteArray("PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n"));
        for (const char* name : {"A.BMP", "B.BMP", "C.BMP", "D.BMP", "E.BMP", "F.BMP", "G.BMP"})
            save(name, encode::encode_test_bmp("bmp8", 12, 9));
    }
};

TEST(MainWindowKeys, PageDownIsTheFocusedListsWhile次IsDisabledAndThenPagesFromAButton)
{
    ProgramIn<SevenPictures> started;
    MainWindow& m = started.program.main;
    FormWindow& window = *started.desktop.window_of(m.form);
    auto* file_list = window.findChild<QListView*>(name_of(m.File1));
    ASSERT_NE(file_list, nullptr);
    file_list->setFocus();
    ASSERT_EQ(window.focusWidget(), file_list);
    file_list->setCurrentIndex(file_list->model()->index(0, 0));

    QTest::keyClick(file_list, Qt::Key_PageDown);  // 次 disabled: the list's own key
    EXPECT_EQ(started.program.page.next_index, 0);
    EXPECT_EQ(file_list->currentIndex().row(), 6) << "the list did not page";

    // All Select disables the lists; the focus goes to a button, which has no use for the key.
    QTest::mouseClick(window.findChild<QPushButton*>(name_of(m.mainok)), Qt::LeftButton);
    auto* exit_button = window.findChild<QPushButton*>(name_of(m.e_xit));
    exit_button->setFocus();
    ASSERT_EQ(window.focusWidget(), exit_button);
    QTest::keyClick(exit_button, Qt::Key_PageDown);  // 次 enabled: the window's
    EXPECT_EQ(started.program.page.next_index, 12);
    EXPECT_EQ(m.Label5[0].Caption(), "G (12×9)");
    QTest::keyClick(exit_button, Qt::Key_PageUp);
    EXPECT_EQ(started.program.page.next_index, 6);
}

// With no cell selected Ctrl+C is the focused list's, which copies its current name; a list
// that has none yet copies nothing and keeps what the clipboard held.
TEST(MainWindowKeys, CtrlCWithNoCellSelectedIsTheFocusedListsAndCopiesNothingBeforeAName)
{
    ProgramIn<SevenPictures> started;
    MainWindow& m = started.program.main;
    FormWindow& window = *started.desktop.window_of(m.form);
    auto* file_list = window.findChild<QListView*>(name_of(m.File1));
    ASSERT_NE(file_list, nullptr);
    file_list->setFocus();
    ASSERT_EQ(window.focusWidget(), file_list);
    ASSERT_FALSE(file_list->currentIndex().isValid());
    QApplication::clipboard()->setText("kept");

    QTest::keyClick(file_list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");

    file_list->setCurrentIndex(file_list->model()->index(1, 0));
    QTest::keyClick(file_list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "B.BMP");
}

// Alt gives the menu bar the keyboard, and there Return gives the highlighted command, as on
// any menu bar; it is not the selected cell's key.
TEST(MainWindowKeys, ReturnOnTheMenuBarGivesItsCommandWhileACellIsSelected)
{
    ProgramIn<SevenPictures> started;
    MainWindow& m = started.program.main;
    FormWindow& window = *started.desktop.window_of(m.form);
    QTest::mouseClick(window.findChild<QPushButton*>(name_of(m.mainok)), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QWidget*>(name_of(m.Image3[0])), Qt::LeftButton);
    ASSERT_EQ(started.program.page.selected_cell, 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Alt);
    auto* menu_bar = window.findChild<QMenuBar*>();
    ASSERT_EQ(window.focusWidget(), menu_bar) << "Alt did not give the menu bar the keyboard";
    while (menu_bar->activeAction() && menu_bar->activeAction()->objectName() != name_of(m.About))
        QTest::keyClick(menu_bar, Qt::Key_Right);

    // Whatever opens is looked at and closed from its own event loop.
    bool about_opened = false, box_opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Form* about = started.program.windows.find_open("ABOUTFORM")) {
            about_opened = true;
            QTest::keyClick(started.desktop.window_of(*about), Qt::Key_Escape);
        } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box_opened = true;
            box->buttons().front()->click();
        }
    });
    watch.start(10);
    QTest::keyClick(menu_bar, Qt::Key_Return);
    EXPECT_TRUE(about_opened);
    EXPECT_FALSE(box_opened) << "Return opened the selected cell's file";
}

}  // namespace
}  // namespace pixolo::testing
