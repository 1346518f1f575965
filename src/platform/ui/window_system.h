#pragma once
// Opening and closing windows, modality and user input, shared by both desktops.

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/form.h"

namespace pixolo {

class Desktop;

class WindowSystem {
public:
    explicit WindowSystem(Desktop& desktop) : desktop(desktop) {}

    Desktop& desktop;

    // Runs the window's Load handler with its widgets made, then shows it, not modally.
    void show(Form& form);
    // Opens the window modally and returns when it has been unloaded.
    void show_modal(Form& form);
    // Unloads the window unless its Unload handler cancels; true when it closed.
    bool unload(Form& form);
    // The window system's close command, which only a window with a control-menu box has:
    // the same as unloading.
    bool close(Form& form);
    // Ends the program at once: every window goes without running its Unload handler, and
    // the handlers that led here unwind (ProgramEnded).
    [[noreturn]] void end_program();

    Form* find_open(std::string_view name) const;
    // The modal window that lies above `form`, if any.
    Form* modal_above(const Form& form) const;
    // Whether `form` was opened modally; a desktop must know before it shows the window.
    bool is_modal(const Form& form) const;
    bool ended() const { return ended_; }

    // User input: nothing happens to a disabled or hidden control, one in a disabled menu, or
    // one under a modal window or in a window still loading; these answer false then.
    //
    // No handler starts while another is halfway. Input that arrives while a handler waits
    // in a message box, or in the handlers of a modal window it opened, and is not for the
    // modal window it waits in, is held and answers true; once no handler is halfway above
    // the innermost open modal window (or above none), the held input is delivered in the
    // order it came, and what then lies under a modal window, is disabled or hidden, or has
    // closed, takes it no more than it would have taken it anew.
    bool accepts_input(const Control& control) const;
    bool user_click(Control& control);
    // The second click of a double-click: the first one has already raised Click.
    bool user_double_click(Control& control);
    bool user_choose(Control& control, int item);
    bool user_type(Control& text_box, std::string text);
    bool user_scroll(Control& scroll_bar, int value);
    // Escape: a click on the window's Cancel button, if it has one.
    bool user_cancel(Form& form);
    // A command key pressed in the window, given to its KeyDown handler; true when taken.
    bool user_key(Form& form, Key key);
    // A timer of an open window fell due.
    void tick(Control& timer);

private:
    struct ModalWindow {
        Form* form;
        int level;  // the handlers running as it opened
    };
    struct HeldInput {
        const Form* form;
        std::function<void()> deliver;
    };

    void open(Form& form);
    // Runs a handler that input, a tick or a load starts, and then what input it held back.
    void run_handler(const std::function<void()>& handler);
    bool handler_halfway() const;
    // Takes input for `control`: refused, held, or run at once.
    bool take(Control& control, std::function<void()> input);
    void deliver_held();
    void choose(Control& control, int item);

    std::vector<Form*> open_;
    std::vector<ModalWindow> modal_;
    int running_ = 0;  // the handlers running, each nested in the one before
    std::deque<HeldInput> held_;
    bool ended_ = false;
};

}  // namespace pixolo
