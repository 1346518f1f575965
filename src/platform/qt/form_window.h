#pragma once
// The top-level widget of a form: a menu bar outside the client area, above a client widget
// that holds the controls.

#include <QMainWindow>

namespace pixolo {

class Form;

class FormWindow : public QMainWindow {
    Q_OBJECT
public:
    // A window with an owner stays above it, and the desktop knows it for the owner's:
    // WM_TRANSIENT_FOR on X11, the toplevel's parent on Wayland.
    FormWindow(Form& form, Qt::WindowFlags flags, QWidget* owner);

    // The form's Left and Top place the frame's top left corner on the screen; its Width
    // and Height are the window's size inside the frame, menu bar included.
    void place(const QRect& frame_position_inner_size);
    // The form is unloaded: from now on a close command is nobody's business.
    void detach() { form_ = nullptr; }

    // Shows the window; `on_screen` tells when its first frame has gone to the compositor or
    // the X server, which may be a while after: a compositor maps a window when it has
    // placed it, and only then is the frame drawn.
    void show_and_watch();
    bool on_screen() const { return on_screen_; }

signals:
    void first_on_screen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form* form_;
    bool on_screen_ = false;
};

}  // namespace pixolo
