#pragma once
// The Qt counterpart of each control: a widget, a menu action or a timer, made when its
// window loads and told of every property the program sets. User input goes back through
// the window system, which decides whether the control takes it.

#include <memory>

#include <QMainWindow>
#include <QMenu>

#include "platform/qt/form_window.h"
#include "platform/ui/control.h"

namespace pixolo {

class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void mirror(Prop prop) = 0;
    // The widget that can join the focus chain, if any.
    virtual QWidget* widget() const { return nullptr; }
    // The drop-down of a menu, where its items go.
    virtual QMenu* menu() const { return nullptr; }
};

// Where a new view goes.
struct ViewSite {
    QObject& link;           // every connection to the model dies with it, at the unload
    FormWindow& window;      // owns timers and the menu bar
    QWidget& container;      // the client area, or the widget of the containing control
    QMenu* menu;             // the drop-down of the parent menu; none for the menu bar's own rows
};

// A view showing the control's present properties.
std::unique_ptr<ControlView> make_control_view(Control& control, const ViewSite& site);

}  // namespace pixolo
