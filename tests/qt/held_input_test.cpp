// The Return that closes a load failure's box and a click on the failed cell, queued together
// as a busy machine delivers them: Qt hands the click on inside the box's own loop, while All
// Select is halfway through the page, and the program takes it once the page is filled.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "encode/bmp_encoder.h"
#include "platform/qt/form_window.h"
#include "platform/qt/picture_widget.h"
#include "qt_test_support.h"
#include "started_program.h"

namespace pixolo::testing {
namespace {

// Five pictures, the third of which is no picture at all.
struct FolderWithAFailure : WorkFolder {
    FolderWithAFailure()
    {
        save("pixolo.ini", QByteArray("PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n"));
        for (const char* name : {"A.BMP", "B.BMP", "D.BMP", "E.BMP"})
            save(name, encode::encode_test_bmp("bmp8", 12, 9));
        save("C.BMP", QByteArray("not a picture"));
    }
};

void post_click(QWidget& widget)
{
    const QPointF at(2, 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(&widget, new QMouseEvent(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                                                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                              Qt::NoModifier));
}

void post_return(QWidget& widget)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(&widget, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier));
}

TEST(HeldInput, AClickArrivingWithTheKeyThatClosesABoxWaitsForTheHandler)
{
    ProgramIn<FolderWithAFailure> started;
    Program& p = started.program;
    MainWindow& m = p.main;
    FormWindow& window = *started.desktop.window_of(m.form);
    BoxAnswerer answerer([&](QMessageBox& box) {
        post_return(box);
        post_click(*window.findChild<PictureWidget*>(QString::fromStdString(m.Image3[2].display_name())));
    });
    QTest::mouseClick(window.findChild<QPushButton*>("mainok"), Qt::LeftButton);
    ASSERT_TRUE(answerer.answered());
    EXPECT_EQ(p.page.page_paths().size(), 5u);
    EXPECT_EQ(p.page.selected_cell, 2);
    EXPECT_EQ(p.page.selected_path, (started.folder.path() + "/C.BMP").toStdString());
    EXPECT_TRUE(m.del2.Enabled());
}

}  // namespace
}  // namespace pixolo::testing
