#pragma once
// A window and its controls, built from a declaration table that holds the layout values
// as built, so the code reads against the layout line by line.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"

namespace pixolo {

class WindowSystem;

enum class Border { none, fixed_single, fixed_double };

// Control flags of a declaration row.
enum : unsigned {
    hidden = 1u << 0,
    disabled = 1u << 1,
    stretched = 1u << 2,
    centred = 1u << 3,
    with_executables = 1u << 4,  // a file list that also lists every file the user may run
    cancels = 1u << 5,           // the button that Escape presses
};

// A row that declares a control array: element i stands at column i mod `columns` and row
// i div `columns`, `dx` and `dy` apart; the last column may be narrower.
struct Grid {
    int count = 0;
    int columns = 1;
    Twips dx = 0, dy = 0;
    Twips last_column_width = 0;  // 0: as wide as the others
};

// A scroll bar's range as built; Min may exceed Max.
struct ScrollRange {
    int min = 0, max = 0, small_change = 1, large_change = 1, value = 0;
};

// One control as built. `caption` is the Caption, the Text of a text box, or the items of a
// list or combo box separated by "|"; `parent` names the menu or container it belongs to.
struct ControlSpec {
    std::string_view name;
    Kind kind;
    Twips left = 0, top = 0, width = 0, height = 0;
    std::string_view caption = {};
    Font font = {};
    unsigned flags = 0;
    Grid grid = {};
    std::string_view parent = {};
    Color back_color = window_background;
    ScrollRange scroll = {};
};

// The keys a window may take as commands of its own, before the control that has the focus.
enum class Key { page_down, page_up, delete_key, copy, enter };

struct WindowSpec {
    std::string_view name;
    std::string_view caption;
    Twips left, top, width, height;
    Border border;
    bool control_box, min_button, max_button;
    std::span<const ControlSpec> controls;
    std::span<const std::string_view> tab_order;  // focusable controls, first to last
};

class Form {
public:
    Form(WindowSystem& windows, const WindowSpec& spec);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    WindowSystem& windows;
    const std::string Name;
    Control window;  // the window's own Caption, Left, Top, Width, Height
    const Border border;
    const bool control_box, min_button, max_button;

    pixolo::Picture Icon;  // shown in the title bar and the task list
    std::function<void()> Load;
    std::function<void(bool& cancel)> Unload;
    // A command key pressed in the window: true when the window took it, which it does only
    // when it ran the key's command; otherwise the key is the focused control's as ever.
    std::function<bool(Key)> KeyDown;

    // Controls in declaration order, arrays element by element, menus before their items.
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    const std::vector<Control*>& tab_order() const { return tab_order_; }
    Control* find(std::string_view name, int index = -1) const;
    // A control the window is known to have; a missing one is a programming error.
    Control& operator[](std::string_view name) const;
    Control& operator()(std::string_view name, int index) const;

    bool is_open() const { return open_; }
    bool is_loading() const { return loading_; }

private:
    friend class WindowSystem;
    void add(const ControlSpec& spec, int index);

    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tab_order_;
    bool open_ = false;
    bool loading_ = false;
};

}  // namespace pixolo
