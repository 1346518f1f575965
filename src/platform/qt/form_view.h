#pragma once
// The widgets of one loaded form. Made at the window's load, destroyed at its unload; the
// widgets themselves go a little later, since the unload may come from one of their own
// handlers.

#include <memory>
#include <unordered_map>

#include <QObject>
#include <QPointer>

#include "platform/qt/control_views.h"
#include "platform/qt/form_window.h"
#include "platform/ui/form.h"

namespace pixolo {

class FormView : public QObject {
public:
    FormView(Form& form, QWidget* owner);
    ~FormView() override;

    Form& form() const { return form_; }
    FormWindow& window() const { return *window_; }

    void mirror(Control& control, Prop prop);
    void show();

private:
    void mirror_window(Prop prop);
    void show_caption();
    void place();
    bool covers_the_screen() const;
    void add_view(Control& control);
    ViewSite site_of(const Control& control);
    void lower_graphical_controls();
    void set_focus_order();

    Form& form_;
    QPointer<FormWindow> window_;
    QWidget* client_;
    std::unordered_map<const Control*, std::unique_ptr<ControlView>> views_;
};

}  // namespace pixolo
