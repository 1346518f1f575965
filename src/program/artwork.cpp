#include "program/artwork.h"

#include <algorithm>

#include <QFont>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>

namespace pixolo {
namespace {

constexpr QRgb mix(QRgb a, QRgb b, int step, int steps)
{
    const auto channel = [&](int x, int y) { return x + (y - x) * step / steps; };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
                channel(qBlue(a), qBlue(b)));
}

// Banner colours. The field runs from light to dark blue, top to bottom.
constexpr QRgb field_top = qRgb(0x3a, 0x6e, 0xd8);
constexpr QRgb field_bottom = qRgb(0x12, 0x34, 0x96);
constexpr QRgb border = qRgb(0x0a, 0x1c, 0x5c);
constexpr QRgb shadow = qRgb(0x08, 0x16, 0x4a);
constexpr QRgb white = qRgb(0xff, 0xff, 0xff);

// Every colour the painted banner can hold lies on a line between the field, the shadow and
// white; sampling those lines gives a table that keeps the letters' smoothed edges without
// dithering the field into noise, which Qt's own 6x6x6 cube would do.
QList<QRgb> banner_palette()
{
    // The shadow's edges are dark on dark and need fewer steps than the white letters'.
    constexpr int field_levels = 14;
    constexpr int white_levels = 12;
    constexpr int shadow_levels = 5;
    static_assert(3 + field_levels * (white_levels + shadow_levels) + white_levels - 1 <= 256);
    QList<QRgb> table{border, shadow, white};
    for (int f = 0; f < field_levels; ++f) {
        const QRgb field = mix(field_top, field_bottom, f, field_levels - 1);
        for (int e = 0; e < white_levels; ++e)
            table.append(mix(field, white, e, white_levels));
        for (int e = 0; e < shadow_levels; ++e)
            table.append(mix(field, shadow, e + 1, shadow_levels + 1));
    }
    for (int e = 1; e < white_levels; ++e)
        table.append(mix(shadow, white, e, white_levels));
    return table;
}

// The sixteen colours every 16-colour display of the program's era could show, in their
// usual order, so the icon reads the same on such a display as here.
const QList<QRgb> sixteen_colours{
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00),
    qRgb(0x80, 0x80, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80),
    qRgb(0x00, 0x80, 0x80), qRgb(0xc0, 0xc0, 0xc0), qRgb(0x80, 0x80, 0x80),
    qRgb(0xff, 0x00, 0x00), qRgb(0x00, 0xff, 0x00), qRgb(0xff, 0xff, 0x00),
    qRgb(0x00, 0x00, 0xff), qRgb(0xff, 0x00, 0xff), qRgb(0x00, 0xff, 0xff),
    qRgb(0xff, 0xff, 0xff),
};

enum Colour { Black, Maroon, Green, Olive, Navy, Purple, Teal, Silver,
              Grey, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White };

QColor colour(Colour c) { return QColor::fromRgb(sixteen_colours[c]); }

// Smoothed 32 x 32 art kept in 256 colours: Qt picks a table for what the painting holds.
QImage in_256_colours(const QImage& art)
{
    return art.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::PreferDither);
}

// The face both frames share: yellow, outlined, smiling.
QImage face(bool winking)
{
    QImage art(32, 32, QImage::Format_ARGB32);
    art.fill(colour(Silver));
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour(Black), 1.5));
    p.setBrush(colour(Yellow));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setBrush(colour(Black));
    p.drawEllipse(QRectF(10, 10, 3, 5));
    if (winking)
        p.drawArc(QRectF(18, 10, 5, 4), 0, 180 * 16);
    else
        p.drawEllipse(QRectF(19, 10, 3, 5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour(Black), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(9, 12, 14, 12), 200 * 16, 140 * 16);
    p.end();
    return in_256_colours(art);
}

}  // namespace

QImage splash_banner()
{
    QImage art(219, 55, QImage::Format_ARGB32);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient field(0, 0, 0, art.height());
    field.setColorAt(0, QColor::fromRgb(field_top));
    field.setColorAt(1, QColor::fromRgb(field_bottom));
    p.fillRect(art.rect(), field);
    p.setPen(QPen(QColor::fromRgb(border), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(art.rect()).adjusted(1, 1, -1, -1));

    // The outline of the word, not drawText, so it can be fitted to the field exactly
    // whatever metrics the installed font reports.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(100);
    QPainterPath word;
    word.addText(0, 0, font, QStringLiteral("Pixolo"));
    const QRectF ink = word.boundingRect();
    const QRectF room = QRectF(art.rect()).adjusted(14, 8, -16, -9);
    const qreal scale = std::min(room.width() / ink.width(), room.height() / ink.height());
    QTransform fit;
    fit.translate(room.center().x(), room.center().y());
    fit.scale(scale, scale);
    fit.translate(-ink.center().x(), -ink.center().y());
    word = fit.map(word);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(shadow));
    p.drawPath(word.translated(2, 2));
    p.setBrush(QColor::fromRgb(white));
    p.drawPath(word);
    p.end();

    return art.convertToFormat(QImage::Format_Indexed8, banner_palette(), Qt::ThresholdDither);
}

void paint_application_icon(QPainter& p)
{
    const auto fill = [&](int x, int y, int w, int h, Colour c) { p.fillRect(x, y, w, h, colour(c)); };

    // A raised frame: light from the top left, as on every control of the program.
    fill(0, 0, 32, 32, Black);
    fill(1, 1, 30, 30, Silver);
    fill(1, 1, 30, 1, White);
    fill(1, 1, 1, 30, White);
    fill(1, 30, 30, 1, Grey);
    fill(30, 1, 1, 30, Grey);
    // ...around a sunken picture.
    fill(4, 4, 24, 1, Grey);
    fill(4, 4, 1, 24, Grey);
    fill(4, 27, 24, 1, White);
    fill(27, 4, 1, 24, White);

    // Sky with a cloud and the sun, far mountains with snow, a near hill, a meadow.
    fill(5, 5, 22, 22, Aqua);
    fill(8, 7, 3, 1, White);
    fill(7, 8, 6, 1, White);
    fill(6, 9, 9, 2, White);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(Yellow));
    p.drawEllipse(QRect(19, 6, 6, 6));

    p.setBrush(colour(Teal));
    p.drawPolygon(QPolygon({{5, 20}, {12, 13}, {16, 17}, {20, 12}, {27, 19}, {27, 22}, {5, 22}}));
    p.setBrush(colour(White));
    p.drawPolygon(QPolygon({{10, 15}, {12, 13}, {14, 15}, {12, 15}, {11, 16}}));
    p.drawPolygon(QPolygon({{18, 14}, {20, 12}, {22, 14}, {20, 14}, {19, 15}}));
    p.setBrush(colour(Green));
    p.drawPolygon(QPolygon({{5, 21}, {10, 19}, {16, 20}, {27, 23}, {27, 27}, {5, 27}}));
    p.setBrush(colour(Lime));
    p.drawPolygon(QPolygon({{5, 25}, {14, 23}, {21, 24}, {27, 23}, {27, 27}, {5, 27}}));
}

QImage application_icon()
{
    // Square pixels and only table colours: smoothing would invent colours the table lacks.
    QImage art(32, 32, QImage::Format_ARGB32);
    QPainter p(&art);
    paint_application_icon(p);
    p.end();
    return art.convertToFormat(QImage::Format_Indexed8, sixteen_colours, Qt::ThresholdDither);
}

QImage application_icon(int size)
{
    if (size == 32)
        return application_icon().convertToFormat(QImage::Format_ARGB32);
    QImage art(size, size, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    paint_application_icon(p);
    return art;
}

std::vector<QImage> application_icons()
{
    std::vector<QImage> icons;
    for (const int size : application_icon_sizes)
        icons.push_back(application_icon(size));
    return icons;
}

QImage placeholder_picture()
{
    QImage art(32, 32, QImage::Format_ARGB32);
    art.fill(colour(Silver));
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    // A page with its top right corner folded over.
    p.setPen(QPen(colour(Grey), 1));
    p.setBrush(colour(White));
    p.drawPolygon(QPolygonF({{6.5, 2.5}, {20.5, 2.5}, {26.5, 8.5}, {26.5, 29.5}, {6.5, 29.5}}));
    p.drawPolygon(QPolygonF({{20.5, 2.5}, {20.5, 8.5}, {26.5, 8.5}}));
    // The cross says it cannot be shown.
    p.setPen(QPen(colour(Red), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 12), QPointF(23, 25));
    p.drawLine(QPointF(23, 12), QPointF(10, 25));
    p.end();
    return in_256_colours(art);
}

QImage face_eyes_open() { return face(false); }

QImage face_winking() { return face(true); }

}  // namespace pixolo
