#include "platform/qt/identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace pixolo {

void set_identity(const QString& application_id, const std::vector<QImage>& icon_sizes)
{
    // On X11 the class of every window is the application's name. Window titles stay the
    // windows' own captions: only a display name would be added to them.
    QCoreApplication::setApplicationName(application_id);
    QGuiApplication::setDesktopFileName(application_id);
    QIcon icon;
    for (const QImage& image : icon_sizes)
        icon.addPixmap(QPixmap::fromImage(image));
    QGuiApplication::setWindowIcon(icon);
}

}  // namespace pixolo
