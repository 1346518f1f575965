#pragma once
// Opening and closing windows, modality and user input, shared by both desktops.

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
    bool close(Form& form) { return form.control_box && unload(form); }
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
    bool accepts_input(const Control& control) const;
    bool user_click(Control& control);
    // The second click of a double-click: the first one has already raised Click.
    bool user_double_click(Control& control);
    bool user_choose(Control& control, int item);
    bool user_type(Control& text_box, std::string text);
    bool user_scroll(Control& scroll_bar, int value);
    // Escape: a click on the window's Cancel button, if it has one.
    bool user_cancel(Form& form);
    // A timer of an open window fell due.
    void tick(Control& timer);

private:
    void open(Form& form);

    std::vector<Form*> open_;
    std::vector<Form*> modal_;
    bool ended_ = false;
};

}  // namespace pixolo
