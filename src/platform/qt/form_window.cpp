#include "platform/qt/form_window.h"

#include <functional>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWindow>

#include "platform/qt/input.h"
#include "platform/ui/window_system.h"

namespace pixolo {

namespace {

std::optional<Key> command_key(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Copy))
        return Key::copy;
    if (event.modifiers() & ~Qt::KeypadModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_PageDown:
        return Key::page_down;
    case Qt::Key_PageUp:
        return Key::page_up;
    case Qt::Key_Delete:
        return Key::delete_key;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::enter;
    default:
        return std::nullopt;
    }
}

// Calls `then` once the window's first frame has gone out: Qt answers the window's first
// expose at once with that frame, so the call waits for the expose to be done with.
class FirstFrame : public QObject {
public:
    FirstFrame(QWindow& window, std::function<void()> then) : QObject(&window), then_(std::move(then))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto& window = static_cast<QWindow&>(*watched);
        if (event->type() == QEvent::Expose && window.isExposed()) {
            window.removeEventFilter(this);
            QMetaObject::invokeMethod(this, then_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

// A window with command keys sees every key pressed in it before the focused widget does.
FormWindow::FormWindow(Form& form, Qt::WindowFlags flags, QWidget* owner)
    : QMainWindow(owner, flags), form_(&form)
{
    if (form.KeyDown)
        QCoreApplication::instance()->installEventFilter(this);
}

// A command key goes to the window first, whichever widget has the focus, and stays with the
// focused widget when the window does not take it: with 次 disabled PageDown still pages a
// list, and with no cell selected Return still presses the focused button. A key pressed in
// another window, a dialog above this one say, is that window's. Qt hands a key on from the
// window's focused widget to its parents, so only the first of them to see it is asked.
bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !form_)
        return false;
    if (watched != (focusWidget() ? focusWidget() : this))
        return false;
    // Alt gives the menu bar the keyboard: there Return gives the highlighted command.
    if (qobject_cast<QMenuBar*>(watched))
        return false;
    const auto key = command_key(*static_cast<QKeyEvent*>(event));
    return key && give([&] { return form_->windows.user_key(*form_, *key); });
}

// A move places the frame, wherever a window manager draws it; the fixed size is what lies
// inside. The layout's twips were measured with the thin frame of the program's own time:
// taking today's frames (a 42-pixel title bar, say) out of the window instead would cut the
// bottom row of controls off.
void FormWindow::place(const QRect& frame_position_inner_size)
{
    setFixedSize(frame_position_inner_size.size());
    move(frame_position_inner_size.topLeft());
}

void FormWindow::show_and_watch()
{
    create();
    new FirstFrame(*windowHandle(), [this] {
        on_screen_ = true;
        emit first_on_screen();
    });
    show();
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
