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
        form.Load();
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
    modal_.push_back(&form);
    open(form);
    if (form.is_open()) {
        desktop.window_shown(form);
        desktop.run_modal(form);
    }
    std::erase(modal_, &form);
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
    desktop.window_unloaded(form);
    return true;
}

void WindowSystem::end_program()
{
    ended_ = true;
    for (Form* form : open_)
        form->open_ = false;
    open_.clear();
    modal_.clear();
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
    const auto it = std::find(modal_.begin(), modal_.end(), &form);
    const auto first_above = it == modal_.end() ? modal_.begin() : it + 1;
    return first_above == modal_.end() ? nullptr : modal_.back();
}

bool WindowSystem::is_modal(const Form& form) const
{
    return std::find(modal_.begin(), modal_.end(), &form) != modal_.end();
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

bool WindowSystem::user_click(Control& control)
{
    if (!accepts_input(control))
        return false;
    if (control.Click)
        control.Click();
    return true;
}

bool WindowSystem::user_double_click(Control& control)
{
    if (!accepts_input(control))
        return false;
    if (control.DblClick)
        control.DblClick();
    return true;
}

bool WindowSystem::user_choose(Control& control, int item)
{
    if (!accepts_input(control) || item < 0 || item >= control.ListCount())
        return false;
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
    default:  // a combo box raises Click as its index changes
        control.ListIndex = item;
        break;
    }
    return true;
}

bool WindowSystem::user_type(Control& text_box, std::string text)
{
    if (!accepts_input(text_box))
        return false;
    text_box.Text = std::move(text);
    return true;
}

bool WindowSystem::user_scroll(Control& scroll_bar, int value)
{
    if (!accepts_input(scroll_bar))
        return false;
    scroll_bar.Value = value;
    return true;
}

bool WindowSystem::user_cancel(Form& form)
{
    const auto& controls = form.controls();
    const auto cancel = std::find_if(controls.begin(), controls.end(), [](const auto& c) { return c->Cancel; });
    return cancel != controls.end() && user_click(**cancel);
}

void WindowSystem::tick(Control& timer)
{
    if (timer.form.is_open() && timer.Enabled && timer.Interval > 0 && timer.Timer)
        timer.Timer();
}

}  // namespace pixolo
