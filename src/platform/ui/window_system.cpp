#include "platform/ui/window_system.h"

#include <algorithm>

#include "platform/ui/desktop.h"

namespace pixolo {

void WindowSystem::open(Form& form)
{
    form.open_ = true;
    form.loading_ = true;
    open_.push_back(&form);
    desktop.window_loaded(form);
    if (form.Load)
        run_handler(form.Load);
    form.loading_ = false;
}

void WindowSystem::show(Form& form)
{
    open(form);
    if (form.is_open())
        desktop.window_shown(form);
}

void WindowSystem::show_modal(Form& form)
{
    modal_.push_back({&form, running_});
    open(form);
    if (form.is_open()) {
        desktop.window_shown(form);
        desktop.run_modal(form);
    }
    std::erase_if(modal_, [&](const ModalWindow& modal) { return modal.form == &form; });
}

bool WindowSystem::unload(Form& form)
{
    if (!form.is_open())
        return true;
    bool cancel = false;
    if (form.Unload)
        form.Unload(cancel);
    if (cancel || !form.is_open())
        return !form.is_open();
    form.open_ = false;
    std::erase(open_, &form);
    std::erase_if(held_, [&](const HeldInput& input) { return input.form == &form; });
    desktop.window_unloaded(form);
    return true;
}

bool WindowSystem::close(Form& form)
{
    if (!form.control_box)
        return false;
    if (handler_halfway()) {
        held_.push_back({&form, [this, &form] { close(form); }});
        return false;
    }
    bool closed = false;
    run_handler([&] { closed = unload(form); });
    return closed;
}

void WindowSystem::end_program()
{
    ended_ = true;
    for (Form* form : open_)
        form->open_ = false;
    open_.clear();
    modal_.clear();
    held_.clear();
    desktop.end_program();
    throw ProgramEnded{};
}

Form* WindowSystem::find_open(std::string_view name) const
{
    const auto it = std::find_if(open_.begin(), open_.end(), [&](Form* f) { return f->Name == name; });
    return it == open_.end() ? nullptr : *it;
}

Form* WindowSystem::modal_above(const Form& form) const
{
    const auto it = std::find_if(modal_.begin(), modal_.end(), [&](const ModalWindow& m) { return m.form == &form; });
    const auto first_above = it == modal_.end() ? modal_.begin() : it + 1;
    return first_above == modal_.end() ? nullptr : modal_.back().form;
}

bool WindowSystem::is_modal(const Form& form) const
{
    return std::any_of(modal_.begin(), modal_.end(), [&](const ModalWindow& m) { return m.form == &form; });
}

bool WindowSystem::accepts_input(const Control& control) const
{
    const Form& form = control.form;
    if (!form.is_open() || form.is_loading() || modal_above(form))
        return false;
    for (const Control* c = &control; c; c = c->parent)
        if (!c->Enabled || !c->Visible)
            return false;
    return control.kind != Kind::separator;
}

// The handler that input started is halfway when more handlers run than the innermost
// open modal window was opened from: those above it wait in a message box or a window of
// their own.
bool WindowSystem::handler_halfway() const
{
    for (auto modal = modal_.rbegin(); modal != modal_.rend(); ++modal)
        if (modal->form->is_open())
            return running_ > modal->level;
    return running_ > 0;
}

void WindowSystem::run_handler(const std::function<void()>& handler)
{
    ++running_;
    try {
        handler();
    } catch (...) {
        --running_;
        throw;
    }
    --running_;
    deliver_held();
}

// Input delivered here may hold more behind the rest: the first in goes first.
void WindowSystem::deliver_held()
{
    while (!held_.empty() && !handler_halfway()) {
        const std::function<void()> input = std::move(held_.front().deliver);
        held_.pop_front();
        input();
    }
}

bool WindowSystem::take(Control& control, std::function<void()> input)
{
    if (!accepts_input(control))
        return false;
    if (handler_halfway())
        held_.push_back({&control.form, [this, &control, input] { take(control, input); }});
    else
        run_handler(input);
    return true;
}

bool WindowSystem::user_click(Control& control)
{
    return take(control, [&control] {
        if (control.Click)
            control.Click();
    });
}

bool WindowSystem::user_double_click(Control& control)
{
    return take(control, [&control] {
        if (control.DblClick)
            control.DblClick();
    });
}

// An item the list no longer holds when held input is delivered is chosen no more.
bool WindowSystem::user_choose(Control& control, int item)
{
    const auto listed = [&control, item] { return item >= 0 && item < control.ListCount(); };
    return listed() && take(control, [this, &control, item, listed] {
        if (listed())
            choose(control, item);
    });
}

void WindowSystem::choose(Control& control, int item)
{
    switch (control.kind) {
    case Kind::file_list:
    case Kind::list_box:
        control.ListIndex = item;
        control.FileName = control.List(item);
        if (control.Click)
            control.Click();
        break;
    case Kind::drive_list:
        control.Drive = control.List(item);
        break;
    case Kind::dir_list:
        control.Path = control.directory_of(item);
        break;
    default:  // a combo box raises Click as its index changes, and as the user picks the item it shows
        if (control.ListIndex == item && control.Click)
            control.Click();
        control.ListIndex = item;
        break;
    }
}

bool WindowSystem::user_type(Control& text_box, std::string text)
{
    return take(text_box, [&text_box, text = std::move(text)] { text_box.Text = text; });
}

bool WindowSystem::user_scroll(Control& scroll_bar, int value)
{
    return take(scroll_bar, [&scroll_bar, value] { scroll_bar.Value = value; });
}

bool WindowSystem::user_cancel(Form& form)
{
    const auto& controls = form.controls();
    const auto cancel = std::find_if(controls.begin(), controls.end(), [](const auto& c) { return c->Cancel; });
    return cancel != controls.end() && user_click(**cancel);
}

// The handler turns the key into input of its own, as the state it finds decides: a key
// that arrives while a handler is halfway waits for that state, and counts as taken.
bool WindowSystem::user_key(Form& form, Key key)
{
    if (!form.is_open() || form.is_loading() || modal_above(form) || !form.KeyDown)
        return false;
    if (handler_halfway()) {
        held_.push_back({&form, [this, &form, key] { user_key(form, key); }});
        return true;
    }
    return form.KeyDown(key);
}

void WindowSystem::tick(Control& timer)
{
    if (timer.form.is_open() && timer.Enabled && timer.Interval > 0 && timer.Timer)
        run_handler(timer.Timer);
}

}  // namespace pixolo
