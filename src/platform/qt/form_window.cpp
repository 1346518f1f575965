#include "platform/qt/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/qt/input.h"
#include "platform/ui/window_system.h"

namespace pixolo {

FormWindow::FormWindow(Form& form, Qt::WindowFlags flags) : QMainWindow(nullptr, flags), form_(&form) {}

// A move places the frame, wherever a window manager draws it; the fixed size is what lies
// inside. The layout's twips were measured with the thin frame of the program's own time:
// taking today's frames (a 42-pixel title bar, say) out of the window instead would cut the
// bottom row of controls off.
void FormWindow::place(const QRect& frame_position_inner_size)
{
    setFixedSize(frame_position_inner_size.size());
    move(frame_position_inner_size.topLeft());
}

// The model decides whether a window closes, whoever asks: the title bar's close button,
// the window manager's close command or Qt itself.
void FormWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (form_)
        give([this] { return form_->windows.close(*form_); });
}

// Escape leaves a dialog as its Cancel button does, as in any program of today, once no
// widget took the key for itself: an open drop-down folds up and the dialog stays.
void FormWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !form_) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    give([this] { return form_->windows.user_cancel(*form_); });
}

}  // namespace pixolo
