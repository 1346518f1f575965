// pixolo-icons APP_ID FOLDER: writes the application icon into FOLDER as an icon theme lays
// it out, hicolor/NxN/apps/APP_ID.png at every size the desktop asks for and
// hicolor/scalable/apps/APP_ID.svg, so the installed icons are the program's own artwork.

#include <QDir>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "program/artwork.h"

namespace {

QString theme_folder(const QString& folder, const QString& size)
{
    const QString path = folder + "/hicolor/" + size + "/apps";
    QDir().mkpath(path);
    return path;
}

bool write_png(const QString& folder, const QString& id, int size)
{
    const QString name = QString::number(size) + "x" + QString::number(size);
    return pixolo::application_icon(size).save(theme_folder(folder, name) + "/" + id + ".png", "PNG");
}

bool write_svg(const QString& folder, const QString& id)
{
    QSvgGenerator svg;
    svg.setFileName(theme_folder(folder, "scalable") + "/" + id + ".svg");
    svg.setSize({32, 32});
    svg.setViewBox(QRect(0, 0, 32, 32));
    svg.setTitle("Pixolo");
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    pixolo::paint_application_icon(painter);
    return painter.end();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixolo-icons APP_ID FOLDER\n");
        return 2;
    }
    const QString id = QString::fromLocal8Bit(argv[1]), folder = QString::fromLocal8Bit(argv[2]);
    bool written = write_svg(folder, id);
    for (const int size : pixolo::application_icon_sizes)
        written = write_png(folder, id, size) && written;
    if (!written) {
        std::fprintf(stderr, "pixolo-icons: cannot write the icons into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
