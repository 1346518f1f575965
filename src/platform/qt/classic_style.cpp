#include "platform/qt/classic_style.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>

namespace pixolo {

namespace {

// The classic system colours. Qt's "Windows" style draws the bevels but keeps whatever
// palette it finds, so every role it reads is set here.
QPalette classic_palette()
{
    const QColor face(0xc0, 0xc0, 0xc0), shadow(0x80, 0x80, 0x80);
    QPalette palette(Qt::black, face, Qt::white, shadow, QColor(0xa0, 0xa0, 0xa0), Qt::black,
                     Qt::white, Qt::white, face);
    palette.setColor(QPalette::Midlight, QColor(0xdf, 0xdf, 0xdf));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, shadow);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

// The window system's buttons let a caption run up to their dark outer line, over the inner
// line of the bevel; Qt's keeps it inside both lines, which leaves the layout's narrow
// buttons a pixel too little on every side.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element == SE_PushButtonContents)
            return option->rect.adjusted(1, 1, -1, -1);
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

}  // namespace

void apply_classic_style()
{
    QApplication::setStyle(new ClassicStyle);
    QApplication::setPalette(classic_palette());
}

}  // namespace pixolo
