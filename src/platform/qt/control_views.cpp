#include "platform/qt/control_views.h"

#include <iterator>

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "platform/qt/fonts.h"
#include "platform/qt/geometry.h"
#include "platform/qt/input.h"
#include "platform/qt/list_models.h"
#include "platform/qt/picture_widget.h"
#include "platform/qt/text.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"

namespace pixolo {

namespace {

// Mirrored one by one as a view is made, in the order they are declared: items before the
// index that chooses among them.
constexpr Prop every_prop[] = {
    Prop::Caption, Prop::Text, Prop::Enabled, Prop::Visible, Prop::BackColor, Prop::ForeColor, Prop::Left,
    Prop::Top, Prop::Width, Prop::Height, Prop::Picture, Prop::List, Prop::ListIndex,
    Prop::FileName, Prop::Path, Prop::Pattern, Prop::Drive, Prop::Value, Prop::Min, Prop::Max,
    Prop::Interval,
};
static_assert(std::size(every_prop) == static_cast<std::size_t>(Prop::Interval) + 1, "a property is missing");

// The window system the program was written for marked no mnemonics in these captions:
// an "&" is shown as itself.
QString literal(const std::string& caption) { return to_qstring(caption).replace('&', QStringLiteral("&&")); }

WindowSystem& windows_of(const Control& control) { return control.form.windows; }

void click(Control& control) { give([&] { return windows_of(control).user_click(control); }); }

// 0xBBGGRR, or a system colour: the program uses the window background and its text.
QColor qt_color(Color color)
{
    if (color == window_text)
        return QGuiApplication::palette().color(QPalette::WindowText);
    if (color & 0x80000000)
        return QGuiApplication::palette().color(QPalette::Window);
    return QColor(static_cast<int>(color & 0xff), static_cast<int>((color >> 8) & 0xff),
                  static_cast<int>((color >> 16) & 0xff));
}

// What every widget mirrors alike; the rest is its kind's business.
template <class W>
class WidgetView : public ControlView {
public:
    WidgetView(Control& control, W* widget) : control_(control), widget_(widget)
    {
        widget_->setObjectName(to_qstring(control.display_name()));
        widget_->setFont(qt_font(control.font));
    }

    void mirror(Prop prop) override
    {
        switch (prop) {
        case Prop::Enabled:
            widget_->setEnabled(control_.Enabled);
            break;
        case Prop::Visible:
            widget_->setVisible(control_.Visible);
            break;
        case Prop::Left:
        case Prop::Top:
        case Prop::Width:
        case Prop::Height:
            widget_->setGeometry(pixel_rect(control_));
            break;
        default:
            mirror_content(prop);
        }
    }

    QWidget* widget() const override { return widget_; }

protected:
    virtual void mirror_content(Prop prop) = 0;

    Control& control_;
    W* const widget_;
};

// The window system pressed the focused button on Enter as on Space.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
            if (!event->isAutoRepeat())
                click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class ButtonView : public WidgetView<QPushButton> {
public:
    ButtonView(Control& control, const ViewSite& site) : WidgetView(control, new PushButton(&site.container))
    {
        QObject::connect(widget_, &QPushButton::clicked, &site.link,
                         [&control] { click(control); });
    }

private:
    void mirror_content(Prop prop) override
    {
        if (prop == Prop::Caption)
            widget_->setText(literal(control_.Caption));
    }
};

class LabelView : public WidgetView<QLabel> {
public:
    LabelView(Control& control, const ViewSite& site) : WidgetView(control, new QLabel(&site.container))
    {
        widget_->setTextFormat(Qt::PlainText);
        widget_->setWordWrap(true);
        widget_->setAlignment((control.alignment == Align::centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        widget_->setAutoFillBackground(true);
    }

private:
    void mirror_content(Prop prop) override
    {
        if (prop == Prop::Caption) {
            widget_->setText(to_qstring(control_.Caption()));
        } else if (prop == Prop::BackColor || prop == Prop::ForeColor) {
            QPalette palette = widget_->palette();
            palette.setColor(QPalette::Window, qt_color(control_.BackColor));
            palette.setColor(QPalette::WindowText, qt_color(control_.ForeColor));
            widget_->setPalette(palette);
        }
    }
};

class TextBoxView : public WidgetView<QLineEdit> {
public:
    TextBoxView(Control& control, const ViewSite& site) : WidgetView(control, new QLineEdit(&site.container))
    {
        QObject::connect(widget_, &QLineEdit::textEdited, &site.link, [this, &control](const QString& text) {
            if (!give([&] { return windows_of(control).user_type(control, text.toStdString()); }))
                mirror_content(Prop::Text);
        });
    }

private:
    void mirror_content(Prop prop) override
    {
        // Setting the same text again would put the cursor at the end under the user's hands.
        if (prop == Prop::Text && widget_->text() != to_qstring(control_.Text()))
            widget_->setText(to_qstring(control_.Text()));
    }
};

QListView* new_list_view(QWidget& container)
{
    auto* view = new QListView(&container);
    view->setUniformItemSizes(true);  // one row is measured, not every name of a large directory
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The window system's lists cut long names off at the edge rather than scroll sideways,
    // which would cost a short list a line of its height.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

// List boxes and file lists choose on a click; a directory list moves on a double-click or
// Enter, as the window system's directory list did.
class ListView : public WidgetView<QListView> {
public:
    ListView(Control& control, const ViewSite& site, ItemListModel* model)
        : WidgetView(control, new_list_view(site.container)), model_(model)
    {
        model_->setParent(widget_);
        widget_->setModel(model_);
        if (control.kind == Kind::dir_list) {
            widget_->setItemDelegate(new IndentingDelegate(widget_));
            QObject::connect(widget_, &QListView::activated, &site.link, [this](const QModelIndex& index) { choose(index); });
        } else {
            QObject::connect(widget_, &QListView::clicked, &site.link, [this](const QModelIndex& index) { choose(index); });
            QObject::connect(widget_, &QListView::doubleClicked, &site.link, [&control](const QModelIndex& index) {
                WindowSystem& windows = windows_of(control);
                give([&] { return windows.user_choose(control, index.row()) && windows.user_double_click(control); });
            });
        }
    }
    ~ListView() override { model_->detach(); }

private:
    void mirror_content(Prop prop) override
    {
        if (prop == Prop::List)
            model_->reload();
        if (prop == Prop::List || prop == Prop::ListIndex)
            show_current_row();
    }

    void choose(const QModelIndex& index)
    {
        if (!give([&] { return windows_of(control_).user_choose(control_, index.row()); }))
            show_current_row();
    }

    void show_current_row() { widget_->setCurrentIndex(model_->index(model_->current_row())); }

    ItemListModel* const model_;
};

// Combo boxes and drive lists.
class ComboView : public WidgetView<QComboBox> {
public:
    ComboView(Control& control, const ViewSite& site) : WidgetView(control, new QComboBox(&site.container))
    {
        QObject::connect(widget_, &QComboBox::activated, &site.link, [this, &control](int item) {
            if (!give([&] { return windows_of(control).user_choose(control, item); }))
                show_choice();
        });
    }

private:
    void mirror_content(Prop prop) override
    {
        if (prop == Prop::List) {
            widget_->clear();
            for (const auto& item : control_.items())
                widget_->addItem(to_qstring(item));
        }
        if (prop == Prop::List || prop == Prop::ListIndex || prop == Prop::Drive)
            show_choice();
    }

    void show_choice()
    {
        const bool drive_list = control_.kind == Kind::drive_list;
        widget_->setCurrentIndex(drive_list ? widget_->findText(to_qstring(control_.Drive())) : control_.ListIndex());
    }
};

// Images and picture boxes. The model already raised Click on the first press of a
// double-click, so the second only raises DblClick.
class PictureView : public WidgetView<PictureWidget> {
public:
    PictureView(Control& control, const ViewSite& site)
        : WidgetView(control, new PictureWidget(control.kind == Kind::image && control.Stretch, &site.container))
    {
        QObject::connect(widget_, &PictureWidget::pressed, &site.link,
                         [&control] { click(control); });
        QObject::connect(widget_, &PictureWidget::double_clicked, &site.link,
                         [&control] { give([&] { return windows_of(control).user_double_click(control); }); });
    }

private:
    void mirror_content(Prop prop) override
    {
        if (prop == Prop::Picture)
            widget_->set_picture(control_.Picture);
    }
};

// A Min above Max keeps Min at the left end. QScrollBar's inverted appearance would do
// that too, but its arrows would then push the thumb away from the side they point to;
// running the widget over the negated values keeps arrows and thumb together.
class ScrollBarView : public WidgetView<QScrollBar> {
public:
    ScrollBarView(Control& control, const ViewSite& site)
        : WidgetView(control, new QScrollBar(Qt::Horizontal, &site.container))
    {
        // The value changes when the user lets go of the thumb, not at every step of a drag.
        widget_->setTracking(false);
        widget_->setSingleStep(control.SmallChange);
        widget_->setPageStep(control.LargeChange);
        QObject::connect(widget_, &QScrollBar::valueChanged, &site.link, [this, &control](int value) {
            if (!give([&] { return windows_of(control).user_scroll(control, value * direction()); }))
                show_value();
        });
    }

private:
    void mirror_content(Prop prop) override
    {
        if (prop == Prop::Value || prop == Prop::Min || prop == Prop::Max)
            show_value();
    }

    int direction() const { return control_.Min > control_.Max ? -1 : 1; }

    // Only the user's moves reach the model.
    void show_value()
    {
        const QSignalBlocker quiet(widget_);
        widget_->setRange(control_.Min * direction(), control_.Max * direction());
        widget_->setValue(control_.Value * direction());
    }
};

class TimerView : public ControlView {
public:
    TimerView(Control& control, const ViewSite& site)
        : control_(control), window_(site.window), timer_(new QTimer(&site.window))
    {
        timer_->setObjectName(to_qstring(control.display_name()));
        // A coarse timer may fire 5% early; the splash and the slide show keep real time.
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, &site.link,
                         [&control] { give([&] { windows_of(control).tick(control); }); });
        QObject::connect(&window_, &FormWindow::first_on_screen, &site.link, [this] { restart(); });
    }
    ~TimerView() override { timer_->stop(); }

    // Setting either property starts the count again.
    void mirror(Prop prop) override
    {
        if (prop == Prop::Enabled || prop == Prop::Interval)
            restart();
    }

private:
    // A window's time runs from when it can first be seen: a splash set to two seconds
    // stands two seconds on the screen, however long the compositor took to show it.
    void restart()
    {
        if (control_.Enabled && control_.Interval > 0 && window_.on_screen())
            timer_->start(control_.Interval);
        else
            timer_->stop();
    }

    const Control& control_;
    const FormWindow& window_;
    QTimer* const timer_;
};

// A menu is the action that drops it down; its items and separators are actions in it.
class ActionView : public ControlView {
public:
    ActionView(const Control& control, QAction* action) : control_(control), action_(action)
    {
        action_->setObjectName(to_qstring(control.display_name()));
    }

    void mirror(Prop prop) override
    {
        switch (prop) {
        case Prop::Caption:
            action_->setText(literal(control_.Caption));
            break;
        case Prop::Enabled:
            action_->setEnabled(control_.Enabled);
            break;
        case Prop::Visible:
            action_->setVisible(control_.Visible);
            break;
        default:
            break;
        }
    }

private:
    const Control& control_;
    QAction* const action_;
};

class MenuView : public ActionView {
public:
    MenuView(const Control& control, QMenu* menu) : ActionView(control, menu->menuAction()), menu_(menu)
    {
        menu_->setObjectName(to_qstring(control.display_name()));
    }
    QMenu* menu() const override { return menu_; }

private:
    QMenu* const menu_;
};

// A row of the menu bar, or an item of the drop-down it belongs to.
QWidget& menu_holder(const ViewSite& site)
{
    return site.menu ? static_cast<QWidget&>(*site.menu) : *site.window.menuBar();
}

std::unique_ptr<ControlView> make_menu(Control& control, const ViewSite& site)
{
    QWidget& holder = menu_holder(site);
    auto* menu = new QMenu(&holder);
    holder.addAction(menu->menuAction());
    // The window system raised a menu's Click as it dropped down.
    QObject::connect(menu, &QMenu::aboutToShow, &site.link, [&control] { click(control); });
    return std::make_unique<MenuView>(control, menu);
}

std::unique_ptr<ControlView> make_menu_item(Control& control, const ViewSite& site)
{
    QWidget& holder = menu_holder(site);
    auto* action = new QAction(&holder);
    action->setSeparator(control.kind == Kind::separator);
    holder.addAction(action);
    QObject::connect(action, &QAction::triggered, &site.link, [&control] { click(control); });
    return std::make_unique<ActionView>(control, action);
}

std::unique_ptr<ControlView> make_view(Control& control, const ViewSite& site)
{
    switch (control.kind) {
    case Kind::menu:
        return make_menu(control, site);
    case Kind::menu_item:
    case Kind::separator:
        return make_menu_item(control, site);
    case Kind::button:
        return std::make_unique<ButtonView>(control, site);
    case Kind::label:
        return std::make_unique<LabelView>(control, site);
    case Kind::text_box:
        return std::make_unique<TextBoxView>(control, site);
    case Kind::list_box:
    case Kind::file_list:
        return std::make_unique<ListView>(control, site, new ItemListModel(control, nullptr));
    case Kind::dir_list:
        return std::make_unique<ListView>(control, site, new DirectoryListModel(control, nullptr));
    case Kind::combo_box:
    case Kind::drive_list:
        return std::make_unique<ComboView>(control, site);
    case Kind::image:
    case Kind::picture_box:
        return std::make_unique<PictureView>(control, site);
    case Kind::hscroll_bar:
        return std::make_unique<ScrollBarView>(control, site);
    case Kind::timer:
        return std::make_unique<TimerView>(control, site);
    case Kind::window:
        break;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ControlView> make_control_view(Control& control, const ViewSite& site)
{
    auto view = make_view(control, site);
    if (view)
        for (Prop prop : every_prop)
            view->mirror(prop);
    return view;
}

}  // namespace pixolo
