// Input that reaches the window system while a handler is halfway: held until the handler
// has returned and then delivered in order, unless its window takes no input by then; input
// for the modal window a handler waits in goes at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_desktop.h"
#include "platform/ui/window_system.h"

namespace pixolo {
namespace {

constexpr ControlSpec buttons[] = {
    {"first", Kind::button, 0, 0, 1200, 375, "First"},
    {"second", Kind::button, 0, 400, 1200, 375, "Second"},
    {"third", Kind::button, 0, 800, 1200, 375, "Third"},
    {"text", Kind::text_box, 0, 1200, 1200, 375},
};
constexpr WindowSpec window_spec = {
    "window", "Window", 0, 0, 3000, 3000, Border::fixed_single,
    /*control_box*/ true, /*min_button*/ false, /*max_button*/ false, buttons, {},
};
constexpr WindowSpec dialog_spec = {
    "dialog", "Dialog", 0, 0, 3000, 3000, Border::fixed_double,
    /*control_box*/ false, /*min_button*/ false, /*max_button*/ false, buttons, {},
};

// A window and a dialog of three buttons each, every click written down as it starts and
// as it ends.
class HeldInput : public ::testing::Test {
protected:
    HeldInput()
    {
        for (Form* form : {&window, &dialog})
            for (const char* name : {"second", "third"})
                (*form)[name].Click = [this, form, name] { log.push_back(form->Name + "." + name); };
        windows.show(window);
    }

    // The button's click shows a box, in which `with_the_answer` runs, and then `after`.
    void box_on(Form& form, std::function<void()> with_the_answer, std::function<void()> after = {})
    {
        form["first"].Click = [this, &form, after] {
            log.push_back(form.Name + ".first begins");
            desktop.message_box("text", BoxStyle::ok, "title");
            if (after)
                after();
            log.push_back(form.Name + ".first ends");
        };
        desktop.set_box_driver([with_the_answer](const JournalEntry&) { with_the_answer(); });
    }

    HeadlessDesktop desktop;
    WindowSystem windows{desktop};
    Form window{windows, window_spec};
    Form dialog{windows, dialog_spec};
    std::vector<std::string> log;
};

// A command key too: what it does is decided by the state the handler leaves.
TEST_F(HeldInput, ArrivingWithABoxsAnswerWaitsForTheHandlerAndKeepsItsOrder)
{
    window.KeyDown = [&](Key) {
        log.push_back("window.key");
        return true;
    };
    box_on(window, [&] {
        EXPECT_TRUE(windows.user_click(window["third"]));
        EXPECT_TRUE(windows.user_key(window, Key::enter));
        EXPECT_TRUE(windows.user_type(window["text"], "typed"));
        EXPECT_TRUE(windows.user_click(window["second"]));
        EXPECT_EQ(window["text"].Text(), "");
    });
    windows.user_click(window["first"]);
    EXPECT_EQ(log, (std::vector<std::string>{"window.first begins", "window.first ends", "window.third",
                                             "window.key", "window.second"}));
    EXPECT_EQ(window["text"].Text(), "typed");
}

TEST_F(HeldInput, IsDroppedWhereTheHandlerLeftNothingToTakeIt)
{
    const struct {
        const char* name;
        std::function<void(WindowSystem&, Form&)> after_the_box;
    } cases[] = {
        {"disabled", [](WindowSystem&, Form& form) { form["second"].Enabled = false; }},
        {"hidden", [](WindowSystem&, Form& form) { form["second"].Visible = false; }},
        {"window_closed", [](WindowSystem& windows, Form& form) { windows.unload(form); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        windows.show(window);
        box_on(window, [&] { windows.user_click(window["second"]); }, [&] { c.after_the_box(windows, window); });
        windows.user_click(window["first"]);
        EXPECT_EQ(log, (std::vector<std::string>{"window.first begins", "window.first ends"}));
        window["second"].Enabled = true;
        window["second"].Visible = true;
    }
}

// A handler waiting in a modal window: that window's input goes at once, the window under it
// takes none, now or later, and a box in the dialog's own handler holds the dialog's input
// until that handler has returned, while the dialog is still open.
TEST_F(HeldInput, ForTheModalWindowAHandlerWaitsInGoesAtOnce)
{
    window["first"].Click = [&] {
        log.push_back("window.first begins");
        windows.show_modal(dialog);
        log.push_back("window.first ends");
    };
    box_on(dialog, [&] {
        windows.user_click(dialog["second"]);
        EXPECT_FALSE(windows.user_click(window["third"]));
    });
    desktop.set_modal_driver([&](Form& form) {
        EXPECT_TRUE(windows.user_click(form["third"]));
        EXPECT_FALSE(windows.user_click(window["second"]));
        windows.user_click(form["first"]);
        windows.unload(form);
    });
    windows.user_click(window["first"]);
    EXPECT_EQ(log, (std::vector<std::string>{"window.first begins", "dialog.third", "dialog.first begins",
                                             "dialog.first ends", "dialog.second", "window.first ends"}));
}

// The window system's close command is input too: held while a handler is halfway.
TEST_F(HeldInput, TheCloseCommandWaitsForTheHandler)
{
    box_on(window, [&] { EXPECT_FALSE(windows.close(window)); }, [&] { EXPECT_TRUE(window.is_open()); });
    windows.user_click(window["first"]);
    EXPECT_FALSE(window.is_open());
}

}  // namespace
}  // namespace pixolo
