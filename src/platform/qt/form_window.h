#pragma once
// The top-level widget of a form: a menu bar outside the client area, above a client widget
// that holds the controls.

#include <QMainWindow>

namespace pixolo {

class Form;

class FormWindow : public QMainWindow {
    Q_OBJECT
public:
    FormWindow(Form& form, Qt::WindowFlags flags);

    // The frame's place and size on the screen, as the form's Left, Top, Width and Height
    // give them; the client area is what the frame leaves.
    void set_outer_geometry(const QRect& outer);
    // The form is unloaded: from now on a close command is nobody's business.
    void detach() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QMargins frame_margins() const;
    void place();

    Form* form_;
    QRect outer_;
    QMargins placed_with_;
};

}  // namespace pixolo
