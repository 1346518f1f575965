// Each kind of control on its widget: what the program sets shows, and what the user does
// reaches the model. A small window of our own, on a desktop of its own.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/qt/form_window.h"
#include "platform/qt/picture_widget.h"
#include "platform/qt/qt_desktop.h"
#include "platform/ui/window_system.h"
#include "qt_test_support.h"

namespace pixolo::testing {
namespace {

constexpr ControlSpec test_controls[] = {
    {"go", Kind::button, 120, 120, 1500, 375, "Save & Quit"},
    {"note", Kind::label, 1800, 120, 1500, 375, "a & b"},
    {"entry", Kind::text_box, 120, 600, 1500, 375, "start"},
    {"choice", Kind::combo_box, 1800, 600, 1500, 375, "one|two|three"},
    {"bar", Kind::hscroll_bar, 120, 1080, 3000, 255},
    {"stretched", Kind::image, 120, 1440, 600, 300, "", {}, stretched},
    {"natural", Kind::image, 900, 1440, 600, 300},
    {"files", Kind::file_list, 3600, 120, 1800, 1500},
    {"folders", Kind::dir_list, 3600, 1680, 1800, 1155},
    {"ticker", Kind::timer},
    {"edit", Kind::menu, 0, 0, 0, 0, "File & Edit"},
    {"cut", Kind::menu_item, 0, 0, 0, 0, "Cut & Paste", {}, 0, {}, "edit"},
};

constexpr WindowSpec test_window = {
    "test", "Test", 0, 0, 6000, 3000, Border::fixed_single,
    /*control_box*/ true, /*min_button*/ false, /*max_button*/ false,
    test_controls, {},
};

class ControlViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows.show(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override { windows.unload(form); }

    QMainWindow* window() const { return desktop.window_of(form); }
    template <class W>
    W& child(const char* name) const
    {
        return *window()->findChild<W*>(QString::fromUtf8(name));
    }

    QtDesktop desktop;
    WindowSystem windows{desktop};
    Form form{windows, test_window};
};

TEST_F(ControlViews, AmpersandsAreShownAsWrittenNotAsMnemonics)
{
    EXPECT_EQ(child<QPushButton>("go").text(), "Save && Quit");
    EXPECT_EQ(child<QLabel>("note").text(), "a & b");
    EXPECT_EQ(child<QAction>("edit").text(), "File && Edit");
    EXPECT_EQ(child<QAction>("cut").text(), "Cut && Paste");
    form["cut"].Caption = "Copy & Paste";
    EXPECT_EQ(child<QAction>("cut").text(), "Copy && Paste");
}

TEST_F(ControlViews, LabelBackgroundIsTheColourNumberedBlueGreenRed)
{
    const struct {
        const char* name;
        Color color;
        QColor shown;
    } cases[] = {
        {"red", pure_red, QColor(255, 0, 0)},
        {"blue", 0xFF0000, QColor(0, 0, 255)},
        {"mixed", 0x123456, QColor(0x56, 0x34, 0x12)},
        {"window_background", window_background, QApplication::palette().color(QPalette::Window)},
    };
    QLabel& label = child<QLabel>("note");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form["note"].BackColor = c.color;
        EXPECT_EQ(label.grab().toImage().pixelColor(1, 1), c.shown);
    }
}

TEST_F(ControlViews, TextBoxTakesTypingAndShowsTheProgramsText)
{
    QLineEdit& entry = child<QLineEdit>("entry");
    EXPECT_EQ(entry.text(), "start");
    entry.setCursorPosition(5);
    QTest::keyClicks(&entry, "ed");
    EXPECT_EQ(form["entry"].Text(), "started");
    form["entry"].Text = "set by program";
    EXPECT_EQ(entry.text(), "set by program");
}

TEST_F(ControlViews, ComboBoxChoiceRaisesClickAndTheProgramsIndexShows)
{
    Control& choice = form["choice"];
    int clicks = 0;
    choice.Click = [&] { ++clicks; };
    QComboBox& combo = child<QComboBox>("choice");
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), -1);
    choice.ListIndex = 0;
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(choice.ListIndex(), 1);
    EXPECT_EQ(clicks, 2);
    choice.ListIndex = 2;
    EXPECT_EQ(combo.currentText(), "three");
}

// Picking the item the box shows is still the user's choice.
TEST_F(ControlViews, ComboBoxChoiceOfTheShownItemRaisesClick)
{
    Control& choice = form["choice"];
    choice.ListIndex = 1;
    int clicks = 0;
    choice.Click = [&] { ++clicks; };
    QComboBox& combo = child<QComboBox>("choice");
    combo.showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo.view()->window()));
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(choice.ListIndex(), 1);
}

// The arrows move the thumb toward the end they point at, whichever of Min and Max is larger.
TEST_F(ControlViews, ScrollBarArrowsMoveTowardTheirEnd)
{
    const struct {
        const char* name;
        int min, max, start;
        bool right_arrow;
        int after;
    } cases[] = {
        {"rising_right", 0, 10, 5, true, 6},
        {"rising_left", 0, 10, 5, false, 4},
        {"falling_right", 10, 0, 5, true, 4},
        {"falling_left", 10, 0, 5, false, 6},
        {"falling_stops_at_min", 10, 0, 10, false, 10},
    };
    Control& bar = form["bar"];
    QScrollBar& scroll = child<QScrollBar>("bar");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar.Min = c.min;
        bar.Max = c.max;
        bar.Value = c.start;
        const int x = c.right_arrow ? scroll.width() - 3 : 3;
        QTest::mouseClick(&scroll, Qt::LeftButton, {}, QPoint(x, scroll.height() / 2));
        EXPECT_EQ(bar.Value(), c.after);
    }
}

TEST_F(ControlViews, ImageIsDrawnStretchedOrAtItsNaturalSizeAndScaledOnce)
{
    QImage pixels(20, 10, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    const Picture picture = Picture::from_image(pixels);
    form["stretched"].Picture = picture;
    form["natural"].Picture = picture;

    PictureWidget& stretched = child<PictureWidget>("stretched");
    EXPECT_EQ(stretched.drawn().size(), QSize(40, 20));
    const qint64 scaled = stretched.drawn().cacheKey();
    window()->repaint();
    EXPECT_EQ(stretched.drawn().cacheKey(), scaled);

    PictureWidget& natural = child<PictureWidget>("natural");
    EXPECT_EQ(natural.geometry(), QRect(60, 96, 20, 10));
    EXPECT_EQ(natural.drawn().size(), QSize(20, 10));
}

// A double-click arrives as the window system delivers it: a press and a release, then a
// double-click event in place of the second press.
void double_click(QWidget& widget, QPoint at = {})
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, at);
}

TEST_F(ControlViews, ImageDoubleClickRaisesClickThenDblClick)
{
    Control& image = form["stretched"];
    int clicks = 0, double_clicks = 0;
    image.Click = [&] { ++clicks; };
    image.DblClick = [&] { ++double_clicks; };
    auto& picture = child<PictureWidget>("stretched");
    double_click(picture);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(double_clicks, 1);
    image.Enabled = false;
    double_click(picture);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(double_clicks, 1);
}

TEST_F(ControlViews, FileListClickChoosesAndDoubleClickRaisesDblClick)
{
    QTemporaryDir folder;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        std::ofstream(QDir(folder.path()).filePath(name).toStdString());
    Control& files = form["files"];
    files.Pattern = "*.bmp";
    files.Path = folder.path().toStdString();
    int double_clicks = 0;
    files.DblClick = [&] { ++double_clicks; };

    QListView& list = child<QListView>("files");
    ASSERT_EQ(list.model()->rowCount(), 3);
    const QPoint second = list.visualRect(list.model()->index(1, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(files.ListIndex(), 1);
    EXPECT_EQ(files.FileName(), "b.bmp");
    EXPECT_EQ(double_clicks, 0);
    double_click(*list.viewport(), second);
    EXPECT_EQ(double_clicks, 1);
}

TEST_F(ControlViews, DirectoryListMovesOnDoubleClickOrEnterOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const std::string here = folder.path().toStdString();
    Control& folders = form["folders"];
    folders.Path = here;

    QListView& list = child<QListView>("folders");
    const int sub = list.model()->rowCount() - 1;  // the subdirectories follow the path
    EXPECT_EQ(list.currentIndex().row(), sub - 1);  // the list's own directory
    const QPoint at = list.visualRect(list.model()->index(sub, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(folders.Path(), here);
    double_click(*list.viewport(), at);
    EXPECT_EQ(folders.Path(), here + "/sub");

    list.setCurrentIndex(list.model()->index(list.currentIndex().row() - 1, 0));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(folders.Path(), here);
}

TEST_F(ControlViews, TimerTicksWhileEnabledWithAnInterval)
{
    Control& ticker = form["ticker"];
    int ticks = 0;
    ticker.Timer = [&] { ++ticks; };
    const QTimer& timer = child<QTimer>("ticker");
    EXPECT_FALSE(timer.isActive());
    ticker.Interval = 5;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }));
    ticker.Enabled = false;
    EXPECT_FALSE(timer.isActive());
    ticker.Enabled = true;
    ticker.Interval = 0;
    EXPECT_FALSE(timer.isActive());
}

// A timer set while its window loads counts from when the window is first on the screen,
// as a splash's seconds are the seconds it is seen.
TEST(Timer, CountsFromTheWindowsFirstFrame)
{
    QtDesktop desktop;
    WindowSystem windows{desktop};
    Form form{windows, test_window};
    form.Load = [&] { form["ticker"].Interval = 2000; };
    windows.show(form);
    QMainWindow* window = desktop.window_of(form);
    const auto* timer = window->findChild<QTimer*>("ticker");
    ASSERT_FALSE(window->windowHandle()->isExposed());
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer->isActive(); }));
    windows.unload(form);
}

TEST_F(ControlViews, UnloadTakesTheWidgetsAway)
{
    QPointer<QMainWindow> shown = window();
    windows.unload(form);
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(shown && shown->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }));
}

}  // namespace
}  // namespace pixolo::testing
