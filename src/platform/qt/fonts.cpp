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

// The faces of the screen the program was written for were bitmap fonts whose glyphs stood
// inside their nominal size: the system font drew half-width characters 7 pixels wide and
// 14 high, which is what fits the layout's buttons ("移動/ｺﾋﾟｰ", nine half-widths, in a
// button of 65 pixels), and the 13-pixel Mincho drew its kanji 12 pixels high. The outline
// faces that stand in for them fill the whole em, so those two are drawn at the size their
// glyphs had; a size the table does not name is taken as written.
struct ScreenSize {
    FontFace face;
    double points;
    int pixels;
};
constexpr ScreenSize screen_sizes[] = {
    {FontFace::system, 13.5, 14},
    {FontFace::mincho, 9.75, 12},
};

void set_size(QFont& font, const Font& named)
{
    for (const auto& size : screen_sizes)
        if (size.face == named.face && size.points == named.points)
            return font.setPixelSize(size.pixels);
    if (named.points > 0)
        font.setPointSizeF(named.points);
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
    set_size(result, font);
    result.setBold(font.bold);
    return result;
}

}  // namespace pixolo
