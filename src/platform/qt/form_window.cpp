#include "platform/qt/form_window.h"

#include <QCloseEvent>
#include <QWindow>

#include "platform/ui/window_system.h"

namespace pixolo {

FormWindow::FormWindow(Form& form, Qt::WindowFlags flags) : QMainWindow(nullptr, flags), form_(&form) {}

void FormWindow::set_outer_geometry(const QRect& outer)
{
    outer_ = outer;
    place();
}

QMargins FormWindow::frame_margins() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

// A move places the frame; the fixed size is the client's, so it leaves out the margins.
void FormWindow::place()
{
    placed_with_ = frame_margins();
    setFixedSize(outer_.size().shrunkBy(placed_with_));
    move(outer_.topLeft());
}

// The model decides whether a window closes, whoever asks: the title bar's close button,
// the window manager's close command or Qt itself.
void FormWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (form_)
        form_->windows.close(*form_);
}

// A window manager tells the frame's margins only some time after the window is mapped,
// then moves the window into its frame: that is when the client must shrink to keep the
// outer size.
bool FormWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    const auto type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && frame_margins() != placed_with_)
        place();
    return handled;
}

}  // namespace pixolo
