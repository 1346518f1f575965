// pixolo-samples DIR: writes a folder of sample pictures and icons, our own art drawn by
// code, and the settings file with the defaults, so that the program starts there without
// the box about a missing pixolo.ini. Files already there are left as they are.

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "program/settings.h"

namespace {

namespace fs = std::filesystem;
using pixolo::encode::BmpKind;
using pixolo::encode::Encoded;

// Sixteen colours every palette kind can hold.
const QColor vga[16] = {
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

QImage canvas(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

QImage sunset(int width, int height)
{
    QImage image = canvas(width, height, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height * 0.6);
    sky.setColorAt(0, QColor(40, 20, 110));
    sky.setColorAt(0.6, QColor(240, 90, 60));
    sky.setColorAt(1, QColor(255, 200, 90));
    p.fillRect(QRectF(0, 0, width, height * 0.6), sky);
    p.setBrush(QColor(255, 240, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.5, height * 0.6), width * 0.12, width * 0.12);
    QLinearGradient sea(0, height * 0.6, 0, height);
    sea.setColorAt(0, QColor(20, 60, 120));
    sea.setColorAt(1, QColor(5, 15, 40));
    p.fillRect(QRectF(0, height * 0.6, width, height * 0.4), sea);
    for (int i = 0; i < 12; ++i)
        p.fillRect(QRectF(width * (0.4 + 0.02 * (i % 3)), height * (0.62 + 0.03 * i), width * (0.2 - 0.01 * i), 2),
                   QColor(255, 220, 150, 180));
    return image;
}

// Escape-time colours from a 256-entry palette, so the 8-bit kinds hold every one.
QImage mandelbrot(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double cr = -2.2 + 3.2 * x / width, ci = -1.2 + 2.4 * y / height;
            double zr = 0, zi = 0;
            int n = 0;
            for (; n < 255 && zr * zr + zi * zi < 4; ++n) {
                const double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
            }
            image.setPixel(x, y, n == 255 ? qRgb(0, 0, 0) : qRgb((n * 7) % 256, (n * 13) % 256, 128 + (n * 3) % 128));
        }
    return image;
}

QImage shapes(int width, int height)
{
    QImage image = canvas(width, height, vga[15]);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 24; ++i) {
        p.setBrush(vga[1 + i % 14]);
        const QRect box(width * (i % 6) / 6, height * (i / 6) / 4, width / 6, height / 4);
        if (i % 3 == 0)
            p.drawEllipse(box.adjusted(4, 4, -4, -4));
        else if (i % 3 == 1)
            p.drawRect(box.adjusted(8, 8, -8, -8));
        else
            p.drawPolygon(QPolygon({box.bottomLeft(), box.bottomRight(), QPoint(box.center().x(), box.top())}));
    }
    return image;
}

QImage rings(int width, int height)
{
    QImage image = canvas(width, height, Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 6));
    for (int r = 10; r < std::max(width, height); r += 20)
        p.drawEllipse(QPoint(width / 2, height / 2), r, r);
    return image;
}

QImage stripes(int width, int height)
{
    QImage image = canvas(width, height, vga[0]);
    QPainter p(&image);
    for (int x = 0; x < width; x += 16)
        p.fillRect(x, 0, 16, height, vga[(x / 16) % 16]);
    p.fillRect(0, height / 3, width, height / 3, vga[15]);
    return image;
}

QImage photo(int width, int height)
{
    QImage image = canvas(width, height, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(width * 0.3, height * 0.4, width * 0.8);
    glow.setColorAt(0, QColor(255, 250, 220));
    glow.setColorAt(0.5, QColor(80, 160, 90));
    glow.setColorAt(1, QColor(10, 40, 30));
    p.fillRect(image.rect(), glow);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 230, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(width * std::fmod(i * 0.618, 1.0), height * std::fmod(i * 0.7549, 1.0)), width * 0.05,
                      width * 0.05);
    }
    return image;
}

struct BitmapSample {
    const char* name;
    BmpKind kind;
    int width, height;
    std::function<QImage(int, int)> art;
};

// An icon: a rounded tile in one of sixteen colours with a white shape on it.
QImage icon_art(int index, int size)
{
    QImage image = canvas(size, size, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((index * 47) % 360, 200, 220));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.2, size * 0.2);
    p.setBrush(Qt::white);
    const QRectF inner(size * 0.25, size * 0.25, size * 0.5, size * 0.5);
    switch (index % 4) {
    case 0: p.drawEllipse(inner); break;
    case 1: p.drawRect(inner); break;
    case 2: p.drawPolygon(QPolygonF({inner.bottomLeft(), inner.bottomRight(), QPointF(inner.center().x(), inner.top())})); break;
    default: p.drawPie(inner, 30 * 16, 300 * 16); break;
    }
    return image;
}

// Icons with only the sixteen colours, for the palette depths.
QImage palette_icon_art(int index, int size)
{
    QImage image = canvas(size, size, Qt::transparent);
    QPainter p(&image);
    p.fillRect(2, 2, size - 4, size - 4, vga[1 + index % 14]);
    p.fillRect(size / 4, size / 4, size / 2, size / 2, vga[15]);
    return image;
}

bool write(const fs::path& path, const Encoded& bytes)
{
    if (fs::exists(path))
        return true;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bool(out.flush()) && !bytes.empty();
}

bool write_bitmaps(const fs::path& dir)
{
    const BitmapSample samples[] = {
        {"SUNSET.BMP", BmpKind::bmp24, 640, 480, sunset},
        {"MANDEL.BMP", BmpKind::bmp8, 800, 600, mandelbrot},
        {"SHAPES.BMP", BmpKind::bmp4, 320, 240, shapes},
        {"RINGS.BMP", BmpKind::bmp1, 200, 200, rings},
        {"GLOW32.BMP", BmpKind::bmp32, 1024, 768, photo},
        {"OLDSTYLE.BMP", BmpKind::os2, 160, 120, shapes},
        {"TOWER.BMP", BmpKind::bmp24, 120, 600, sunset},
        {"BANNER.BMP", BmpKind::bmp24, 900, 120, photo},
        {"TINY.BMP", BmpKind::bmp8, 64, 48, mandelbrot},
        {"FRACTAL.RLE", BmpKind::rle8, 400, 300, mandelbrot},
        {"STRIPES.RLE", BmpKind::rle4, 256, 192, stripes},
        {"PACKED.BMP", BmpKind::rle8, 300, 200, stripes},
    };
    bool ok = true;
    for (const auto& s : samples)
        ok &= write(dir / s.name, pixolo::encode::encode_bmp(s.art(s.width, s.height), {s.kind}));
    return ok;
}

bool write_icons(const fs::path& dir)
{
    bool ok = true;
    for (int i = 0; i < 50; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ICON%02d.ICO", i + 1);
        std::vector<pixolo::encode::IconImage> images;
        if (i % 10 == 9)
            images = {{palette_icon_art(i, 16), 4}, {palette_icon_art(i, 32), 4}, {palette_icon_art(i, 32), 8}};
        else if (i % 10 == 8)
            images = {{icon_art(i, 16), 32}, {icon_art(i, 32), 32}, {icon_art(i, 48), 32}, {icon_art(i, 256), 32, true}};
        else
            images = {{icon_art(i, 32), 32}};
        ok &= write(dir / name, pixolo::encode::encode_icon(images));
    }
    return ok;
}

bool write_metafiles(const fs::path& dir)
{
    bool ok = true;
    ok &= write(dir / "SIGN.WMF", pixolo::encode::encode_test_wmf(400, 300));
    ok &= write(dir / "POSTER.WMF", pixolo::encode::encode_test_wmf(300, 420));
    ok &= write(dir / "STRIP.WMF", pixolo::encode::encode_test_wmf(600, 150));
    return ok;
}

// Written by the program's own writer, which writes into the current directory, as the
// program reads it.
bool write_default_settings(const fs::path& dir)
{
    if (fs::exists(dir / pixolo::settings_file_name))
        return true;
    std::error_code error;
    const fs::path before = fs::current_path(error);
    fs::current_path(dir, error);
    if (error)
        return false;
    pixolo::Settings settings;
    pixolo::apply_default_settings(settings);
    const bool ok = bool(pixolo::save_settings(settings));
    fs::current_path(before, error);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: pixolo-samples DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");  // drawing text needs fonts, not a display
    QGuiApplication application(argc, argv);
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    const bool ok = write_bitmaps(dir) & write_icons(dir) & write_metafiles(dir) & write_default_settings(dir);
    if (!ok)
        std::fprintf(stderr, "pixolo-samples: some samples could not be written\n");
    return ok ? 0 : 1;
}
