// Message boxes, and modal windows over the real program's main window.

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

#include "platform/qt/form_window.h"
#include "qt_test_support.h"
#include "started_program.h"

namespace pixolo::testing {
namespace {

TEST(MessageBox, AnswersAsTheKeyPressedSays)
{
    const struct {
        const char* name;
        BoxStyle style;
        Qt::Key key;
        Answer answer;
        QList<QMessageBox::StandardButton> buttons;
    } cases[] = {
        {"return_says_yes", BoxStyle::yes_no, Qt::Key_Return, Answer::yes, {QMessageBox::Yes, QMessageBox::No}},
        {"escape_says_no", BoxStyle::yes_no, Qt::Key_Escape, Answer::no, {QMessageBox::Yes, QMessageBox::No}},
        {"return_closes_a_notice", BoxStyle::ok, Qt::Key_Return, Answer::ok, {QMessageBox::Ok}},
    };
    QtDesktop desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::Icon icon = QMessageBox::Information;
        BoxAnswerer answerer([&](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                buttons << box.standardButton(button);
            icon = box.icon();
            QTest::keyClick(&box, c.key);
        });
        EXPECT_EQ(desktop.message_box("本文 & <b>text</b>", c.style, "題"), c.answer);
        ASSERT_TRUE(answerer.answered());
        EXPECT_EQ(answerer.title, QStringLiteral("題"));
        EXPECT_EQ(answerer.text, QStringLiteral("本文 & <b>text</b>"));
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(icon, QMessageBox::NoIcon);
    }
}

// Qt's own texts speak the program's language: the standard buttons too.
TEST(MessageBox, ButtonsSayYesNoAndOkInJapanese)
{
    const struct {
        const char* name;
        BoxStyle style;
        QStringList texts;
    } cases[] = {
        {"question", BoxStyle::yes_no, {"はい(&Y)", "いいえ(&N)"}},
        {"notice", BoxStyle::ok, {"OK"}},
    };
    QtDesktop desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        BoxAnswerer answerer([&](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                texts << button->text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        desktop.message_box("本文", c.style, "題");
        ASSERT_TRUE(answerer.answered());
        EXPECT_EQ(texts, c.texts);
    }
}

constexpr ControlSpec dialog_controls[] = {
    {"done", Kind::button, 120, 120, 1200, 375, "Done"},
};
constexpr std::string_view dialog_tab_order[] = {"done"};
constexpr WindowSpec dialog_window = {
    "dialog", "Dialog", 1500, 1500, 3000, 1500, Border::fixed_double,
    /*control_box*/ true, /*min_button*/ false, /*max_button*/ false,
    dialog_controls, dialog_tab_order,
};

// Puts a handler in place for the length of a test.
class StandIn {
public:
    StandIn(Event& handler, Event stand_in) : handler_(handler), original_(std::exchange(handler, std::move(stand_in))) {}
    ~StandIn() { handler_ = std::move(original_); }

private:
    Event& handler_;
    Event original_;
};

void click(QMainWindow& window, const char* button)
{
    QTest::mouseClick(window.findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
}

// QTest's clicks pass Qt's own modality by, so what stops them here is the model.
TEST(ModalWindow, TakesTheClicksMeantForTheWindowBelowUntilItCloses)
{
    StartedProgram& started = started_program();
    WindowSystem& windows = started.program.windows;
    int exit_clicks = 0;
    const StandIn count_exits(started.program.main.e_xit.Click, [&] { ++exit_clicks; });
    Form dialog(windows, dialog_window);
    dialog["done"].Click = [&] { windows.unload(dialog); };

    bool dialog_was_modal = false;
    int exit_clicks_under_dialog = -1;
    QTimer::singleShot(0, [&] {
        QMainWindow& shown = *started.desktop.window_of(dialog);
        dialog_was_modal = QApplication::activeModalWidget() == &shown;
        click(started.main_window(), "e_xit");
        exit_clicks_under_dialog = exit_clicks;
        click(shown, "done");
        if (dialog.is_open())  // so that a failure cannot hang the test
            windows.unload(dialog);
    });
    windows.show_modal(dialog);

    EXPECT_TRUE(dialog_was_modal);
    EXPECT_EQ(exit_clicks_under_dialog, 0);
    EXPECT_EQ(started.desktop.window_of(dialog), nullptr);
    click(started.main_window(), "e_xit");
    EXPECT_EQ(exit_clicks, 1);
}

}  // namespace
}  // namespace pixolo::testing
