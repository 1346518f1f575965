#include "platform/qt/form_view.h"

#include <algorithm>

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "platform/qt/geometry.h"
#include "platform/qt/input.h"
#include "platform/qt/text.h"
#include "platform/ui/window_system.h"

namespace pixolo {

namespace {

// Every border is fixed: no window of the program can be resized by the user. A window
// with an owner is a dialog, also one without a border: X11 names the owner of dialogs only.
Qt::WindowFlags window_flags(const Form& form, bool owned)
{
    Qt::WindowFlags flags = owned || form.border == Border::fixed_double ? Qt::Dialog : Qt::Window;
    if (form.border == Border::none)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form.control_box)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.min_button)
        flags |= Qt::WindowMinimizeButtonHint;
    if (form.max_button)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The form's own picture at its size; the application's icon gives the other sizes a
// taskbar may ask for.
QIcon window_icon(const Picture& own)
{
    const QPixmap pixmap = QPixmap::fromImage(own.image());
    const QIcon application = QGuiApplication::windowIcon();
    QIcon icon;
    for (const QSize& size : application.availableSizes())
        if (size != pixmap.size())
            icon.addPixmap(application.pixmap(size, 1.0));
    icon.addPixmap(pixmap);
    return icon;
}

}  // namespace

FormView::FormView(Form& form, QWidget* owner)
    : form_(form), window_(new FormWindow(form, window_flags(form, owner != nullptr), owner)), client_(new QWidget)
{
    window_->setObjectName(to_qstring(form.Name));
    window_->setCentralWidget(client_);
    if (!form.Icon.empty())
        window_->setWindowIcon(window_icon(form.Icon));
    show_caption();
    place();
    for (const auto& control : form.controls())
        add_view(*control);
    lower_graphical_controls();
    set_focus_order();
}

FormView::~FormView()
{
    if (!window_)
        return;
    window_->detach();
    window_->hide();
    window_->deleteLater();
}

void FormView::mirror(Control& control, Prop prop)
{
    if (&control == &form_.window)
        mirror_window(prop);
    else if (const auto it = views_.find(&control); it != views_.end())
        it->second->mirror(prop);
}

void FormView::mirror_window(Prop prop)
{
    switch (prop) {
    case Prop::Caption:
        show_caption();
        break;
    case Prop::Left:
    case Prop::Top:
    case Prop::Width:
    case Prop::Height:
        place();
        break;
    default:
        break;
    }
}

void FormView::show_caption() { window_->setWindowTitle(to_qstring(form_.window.Caption())); }

void FormView::place() { window_->place(pixel_rect(form_.window)); }

// A window the program shows takes the keyboard; without a window manager nothing else
// would give it. A window without a border that covers the screen also asks the window
// manager for the full-screen state, which puts it above panels that stay on top.
void FormView::show()
{
    if (form_.windows.is_modal(form_))
        window_->setWindowModality(Qt::ApplicationModal);
    if (covers_the_screen())
        window_->setWindowState(Qt::WindowFullScreen);
    window_->show_and_watch();
    window_->activateWindow();
}

bool FormView::covers_the_screen() const
{
    return form_.border == Border::none && pixel_rect(form_.window) == window_->screen()->geometry();
}

void FormView::add_view(Control& control)
{
    if (auto view = make_control_view(control, site_of(control)))
        views_.emplace(&control, std::move(view));
}

ViewSite FormView::site_of(const Control& control)
{
    const ControlView* parent = control.parent ? views_.at(control.parent).get() : nullptr;
    QWidget* container = parent && parent->widget() ? parent->widget() : client_;
    return {*this, *window_, *container, parent ? parent->menu() : nullptr};
}

// Labels and images are drawn on their window, under every control that has a window of its
// own: an empty image or a caption box must not cover a list's edge or catch its clicks.
void FormView::lower_graphical_controls()
{
    for (const auto& [control, view] : views_)
        if (QWidget* widget = view->widget(); widget && (control->kind == Kind::label || control->kind == Kind::image))
            widget->lower();
}

// Only the controls the layout puts in the tab order take the focus, in that order.
void FormView::set_focus_order()
{
    const std::vector<Control*>& order = form_.tab_order();
    for (const auto& [control, view] : views_)
        if (QWidget* widget = view->widget(); widget && std::ranges::find(order, control) == order.end())
            widget->setFocusPolicy(Qt::NoFocus);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(views_.at(order[i - 1])->widget(), views_.at(order[i])->widget());
}

}  // namespace pixolo
