// The main window of the real program, started on the Qt desktop in an empty folder that
// holds only pixolo.ini: where its widgets stand, what they say and in which fonts, what
// is enabled, the menu bar, the window itself and its focus order.

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>

#include "qt_test_support.h"
#include "started_program.h"

namespace pixolo::testing {
namespace {


QWidget* widget_of(const Control& control)
{
    return started_program().main_window().findChild<QWidget*>(name_of(control));
}

const Form& main_form() { return started_program().program.main.form; }

TEST(MainWindow, EveryControlStandsAtItsTwipsInPixelsInsideTheClientArea)
{
    const QMainWindow& window = started_program().main_window();
    const QWidget* client = window.centralWidget();
    EXPECT_EQ(client->geometry().top(), window.menuBar()->geometry().bottom() + 1);
    for (const auto& control : main_form().controls()) {
        if (!has_widget(*control))
            continue;
        SCOPED_TRACE(control->display_name());
        const QWidget* widget = widget_of(*control);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->isVisible(), control->Visible());
        if (!control->Visible)
            continue;
        EXPECT_EQ(widget->parentWidget(), client);
        EXPECT_EQ(widget->geometry(), pixel_rect(control->Left, control->Top, control->Width, control->Height));
        EXPECT_TRUE(client->rect().contains(widget->geometry()));
    }
}

TEST(MainWindow, ShowsWhatTheProgramSetAtStartUp)
{
    const struct {
        const char* control;
        const char* text;
    } cases[] = {
        {"Label3", "ﾌｧｲﾙ数"}, {"Label1", "0"},   {"MAINMAE", "前"}, {"MAINSTEP", "次"},
        {"mainok", "All Select"}, {"R_SET", "Reset"}, {"e_xit", "Exit"}, {"movcpy", "M/C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const QWidget& widget = *widget_of(main_form()[c.control]);
        EXPECT_EQ(widget_text(widget), QString::fromUtf8(c.text));
        const QFontMetrics metrics(widget.font());
        for (const char32_t character : QString::fromUtf8(c.text).toUcs4())
            EXPECT_TRUE(metrics.inFontUcs4(character)) << "no glyph for U+" << std::hex << unsigned(character);
    }
    EXPECT_EQ(started_program().main_window().windowTitle(), QStringLiteral("Pixolo (画像)"));
    EXPECT_FALSE(started_program().main_window().windowIcon().isNull());
}

TEST(MainWindow, EveryWidgetShowsItsControlsTextInItsFont)
{
    for (const auto& control : main_form().controls()) {
        if (!has_widget(*control))
            continue;
        SCOPED_TRACE(control->display_name());
        const QWidget& widget = *widget_of(*control);
        const bool shows_caption = control->kind == Kind::button || control->kind == Kind::label;
        if (shows_caption || control->kind == Kind::text_box) {
            EXPECT_EQ(widget_text(widget).toStdString(), shows_caption ? control->Caption() : control->Text());
        }
        if (control->font.face == FontFace::standard)
            continue;
        const QFontInfo font(widget.font());
        EXPECT_EQ(font.family(), control->font.face == FontFace::mincho ? "IPAMincho" : "IPAGothic");
        EXPECT_EQ(font.pixelSize(), screen_pixels(control->font.face, control->font.points));
        EXPECT_EQ(font.bold(), control->font.bold);
    }
}

bool enabled_on_screen(const QString& name)
{
    const QMainWindow& window = started_program().main_window();
    if (const auto* widget = window.findChild<QWidget*>(name))
        return widget->isEnabled();
    return window.findChild<QAction*>(name)->isEnabled();
}

TEST(MainWindow, CommandsOfAnEmptyFolderAreDisabled)
{
    const struct {
        const char* control;
        bool enabled;
    } cases[] = {
        {"mainok", false}, {"SHOW_S", false}, {"R_SET", false}, {"MAINMAE", false},
        {"MAINSTEP", false}, {"del2", false}, {"movcpy", false}, {"CCP", false},
        {"movcpy2", false}, {"del", false}, {"bmp_v", false},  // the picture view is the one shown
        {"e_xit", true}, {"e_xit2", true}, {"ico_v", true}, {"KANK", true}, {"About", true},
        {"Drive1", true}, {"Dir1", true}, {"File1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(enabled_on_screen(QString::fromUtf8(c.control)), c.enabled);
    }
}

// A separator reads as "-".
QStringList captions(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

TEST(MainWindow, MenuBarHoldsTheMenusInOrderWithTheirExactCaptions)
{
    const struct {
        const char* caption;
        QStringList items;  // empty: a command on the bar itself, with no drop-down
    } rows[] = {
        {" File ", {" ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ", "-", " move/copy ", " Del ", "-", " Exit"}},
        {" Change_View ", {" 画像 view ", "-", " icon view "}},
        {" Option ", {" Slide_Show ", "-", " 環境設定 "}},
        {" About", {}},
    };
    const QList<QAction*> bar = started_program().main_window().menuBar()->actions();
    ASSERT_EQ(bar.size(), std::ssize(rows));
    for (qsizetype i = 0; i < bar.size(); ++i) {
        SCOPED_TRACE(rows[i].caption);
        EXPECT_EQ(bar[i]->text(), QString::fromUtf8(rows[i].caption));
        const QMenu* menu = bar[i]->menu();
        EXPECT_EQ(menu == nullptr, rows[i].items.isEmpty());
        if (menu) {
            EXPECT_EQ(captions(menu->actions()), rows[i].items);
        }
    }
}

TEST(MainWindow, NoActionHasAShortcutOrAMnemonic)
{
    for (const QAction* action : started_program().main_window().findChildren<QAction*>()) {
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty());
    }
}

// The offscreen platform draws a frame of 2 pixels, as a window manager would draw one: it
// goes around the 640 x 400 pixels inside, and its corner stands at the screen's.
TEST(MainWindow, IsAFixed640By400WindowAtTheTopLeft)
{
    const QMainWindow& window = started_program().main_window();
    EXPECT_EQ(window.size(), QSize(640, 400));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(window.frameGeometry().size(), window.size().grownBy(window.windowHandle()->frameMargins()));
    EXPECT_GT(window.windowHandle()->frameMargins().top(), 0);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.findChildren<QScrollArea*>().isEmpty());
}

TEST(Splash, StoodFramelessAndModalInTheMiddleOfTheScreen)
{
    const SplashSeen& splash = started_program().splash;
    ASSERT_TRUE(splash.seen);
    EXPECT_TRUE(splash.flags & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.modality, Qt::ApplicationModal);
    EXPECT_TRUE(splash.active_modal);
    EXPECT_EQ(splash.frame.size(), QSize(219, 55));
    const QPoint off_centre = splash.frame.center() - QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE(off_centre.manhattanLength(), 2);
    EXPECT_EQ(started_program().program.windows.find_open("Form1"), nullptr);
}

// Following the focus chain from each control the layout lists reaches the next one, and
// nothing else can take the focus.
TEST(MainWindow, FocusFollowsTheLayoutsTabOrderOnly)
{
    const std::vector<Control*>& order = main_form().tab_order();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(order[i]->display_name());
        QWidget* next = widget_of(*order[i])->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, widget_of(*order[i + 1]));
    }
    for (const auto& control : main_form().controls())
        if (has_widget(*control) && std::ranges::find(order, control.get()) == order.end()) {
            EXPECT_EQ(widget_of(*control)->focusPolicy(), Qt::NoFocus) << control->display_name();
        }
}

TEST(MainWindow, GrabShowsTheCaptionsAndTheMenuBar)
{
    QMainWindow& window = started_program().main_window();
    const QImage shot = window.grab().toImage();
    const QString path = QDir::temp().filePath(QStringLiteral("pixolo-main-window.png"));
    ASSERT_TRUE(shot.save(path));
    std::cout << "main window grab: " << path.toStdString() << '\n';
    EXPECT_EQ(shot.size(), window.size());
    for (const char* name : {"Label3", "MAINMAE", "MAINSTEP", "e_xit"}) {
        const QWidget& widget = *widget_of(main_form()[name]);
        const QRect inside = QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()).adjusted(3, 3, -3, -3);
        EXPECT_GT(ink(shot, inside), 20) << name;
    }
    const QMenuBar& bar = *window.menuBar();
    for (QAction* action : bar.actions())
        EXPECT_GT(ink(shot, bar.actionGeometry(action).translated(bar.pos())), 20) << action->text().toStdString();
}

TEST(MainWindow, CloseCommandLeavesTheDecisionToTheProgram)
{
    QMainWindow& window = started_program().main_window();
    BoxAnswerer refuse([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    window.close();
    ASSERT_TRUE(refuse.answered());
    EXPECT_EQ(refuse.title, QStringLiteral("確認"));
    EXPECT_EQ(refuse.text, QStringLiteral("Pixoloを終了します。"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(main_form().is_open());
}

}  // namespace
}  // namespace pixolo::testing
