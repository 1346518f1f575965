#include "qt_test_support.h"

#include <QApplication>

#include "app/application.h"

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
