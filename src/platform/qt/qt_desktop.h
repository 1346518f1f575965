#pragma once
// The desktop for users: the control model on real Qt widgets, the real event loop, screen,
// file systems and programs.

#include <memory>
#include <vector>

#include "platform/ui/desktop.h"

class QWidget;

namespace pixolo {

class FormView;
class FormWindow;

class QtDesktop : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;

    // The top-level widget of a loaded form; nullptr before its load and after its unload.
    // Its controls' widgets and actions are its children, named as the controls.
    FormWindow* window_of(const Form& form) const;

    void window_loaded(Form& form) override;
    void window_shown(Form& form) override;
    void window_unloaded(Form& form) override;
    void control_changed(Control& control, Prop prop) override;
    void run_modal(Form& form) override;
    void end_program() override;

    Answer message_box(std::string_view text, BoxStyle style, std::string_view title) override;
    void beep() override;
    ScreenSize screen_size() const override;
    std::vector<DriveInfo> drives() const override;
    Status drive_ready(const DriveInfo& drive) const override;
    Status launch(const std::vector<std::string>& words) override;
    Status clear_clipboard() override;
    Status put_picture(const Picture& picture, std::optional<std::int16_t> format,
                       const std::string& source_path) override;

private:
    FormView* view_of(const Form& form) const;
    QWidget* window_on_top() const;
    void leave_if_ended() const;

    std::vector<std::unique_ptr<FormView>> views_;  // in the order the forms were loaded
    bool ended_ = false;
};

}  // namespace pixolo
