#include "platform/qt/fonts.h"

#include <QApplication>

namespace pixolo {

namespace {

const QString system_family = QStringLiteral("System");
const QString mincho_family = QStringLiteral("ＭＳ 明朝");
const QString gothic_family = QStringLiteral("ＭＳ ゴシック");

QString family(FontFace face)
{
    switch (face) {
    case FontFace::system:
        return system_family;
    case FontFace::mincho:
        return mincho_family;
    case FontFace::gothic:
        return gothic_family;
    case FontFace::standard:
        break;
    }
    return QApplication::font().family();
}

}  // namespace

void install_font_substitutions()
{
    // The system face was a bold sans serif bitmap font; IPAGothic has its shapes and holds
    // the Japanese glyphs the captions need.
    QFont::insertSubstitutions(system_family, {QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(mincho_family, {QStringLiteral("IPAMincho")});
    QFont::insertSubstitutions(gothic_family, {QStringLiteral("IPAGothic")});
}

QFont qt_font(const Font& font)
{
    QFont result = QApplication::font();
    result.setFamily(family(font.face));
    if (font.points > 0)
        result.setPointSizeF(font.points);
    result.setBold(font.bold);
    return result;
}

}  // namespace pixolo
