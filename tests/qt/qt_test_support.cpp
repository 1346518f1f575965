#include "qt_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <stdexcept>
#include <string>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/application.h"
#include "platform/qt/drawing_service.h"

namespace pixolo::testing {

int ink(const QImage& shot, const QRect& area)
{
    const QRgb background = shot.pixel(area.topLeft());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += shot.pixel(x, y) != background;
    return count;
}

WorkFolder::WorkFolder() : before_(QDir::currentPath())
{
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path()))
        throw std::runtime_error("cannot make a folder");
}

WorkFolder::~WorkFolder() { QDir::setCurrent(before_); }

void WorkFolder::save(const char* name, const QByteArray& bytes) const
{
    QFile file(QDir(dir_.path()).filePath(QString::fromUtf8(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error(std::string("cannot write ") + name);
}

void WorkFolder::save(const char* name, const encode::Encoded& bytes) const
{
    save(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

QPixmap grab_drawn(QWidget& widget)
{
    widget.grab();
    DrawingService::instance().wait_until_delivered();
    return widget.grab();
}

bool has_widget(const Control& control)
{
    switch (control.kind) {
    case Kind::window:
    case Kind::menu:
    case Kind::menu_item:
    case Kind::separator:
    case Kind::timer:
        return false;
    default:
        return true;
    }
}

QString name_of(const Control& control) { return QString::fromStdString(control.display_name()); }

QString widget_text(const QWidget& widget)
{
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->currentText();
    return {};
}

void start_past_the_splash(Application& application, const std::function<void(Form&)>& on_splash)
{
    WindowSystem& windows = application.program.windows;
    QTimer splash_watch;
    QObject::connect(&splash_watch, &QTimer::timeout, [&] {
        Form* splash = windows.find_open("Form1");
        if (!splash)
            return;
        if (on_splash)
            on_splash(*splash);
        windows.tick((*splash)["Timer1"]);
    });
    splash_watch.start(0);
    start_program(application);
}

BoxAnswerer::BoxAnswerer(std::function<void(QMessageBox&)> answer) : answer_(std::move(answer))
{
    QObject::connect(&watch_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch_.stop();
        answered_ = true;
        title = box->windowTitle();
        text = box->text();
        answer_(*box);
    });
    watch_.start(0);
}

}  // namespace pixolo::testing
