#include "qt_test_support.h"

#include <QApplication>

namespace pixolo::testing {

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
