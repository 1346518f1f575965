// Every window of the program on real widgets, opened as a user opens it: the splash, the
// main window in both views with a page loaded, the move/copy dialog, the settings dialog,
// the program browse dialog, the About box, the slide show and message boxes of both
// styles. Every widget lies wholly inside its window, and every caption (buttons, labels,
// the choices of drop-down lists) fits its box as it is drawn, in the font the widget
// really uses. The failures come as one table.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_desktop.h"
#include "qt_test_support.h"

namespace pixolo::testing {
namespace {

// A picture and an icon whose names are as long as the program's names get, so that the
// cells' captions are as wide as they get; the picture's program exists, and the settings
// dialog's interval has two digits.
struct CaptionFolder : WorkFolder {
    CaptionFolder()
    {
        save("pixolo.ini", QByteArray("PBRUSH\r\nICONEDIT\r\n10000\r\nBMP\r\n2\r\n \r\n"));
        save("WWWWWWWW.BMP", encode::encode_test_bmp("bmp24", 1024, 768));
        save("WWWWWWWW.ICO", encode::encode_test_ico(32, 32));
    }
};

// Where a text's ink falls when drawn into `box` with `flags`, with nothing clipped.
QRect ink_of(const QString& text, const QFont& font, const QRect& box, int flags)
{
    const int margin = 16 + QFontMetrics(font).horizontalAdvance(text);
    QImage canvas(box.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(margin, margin), box.size()), flags | Qt::TextDontClip, text);
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink.translated(box.topLeft() - QPoint(margin, margin));
}

// A caption and the box the style draws it in, as the widget draws it.
struct Caption {
    QString text;
    QRect box;
    int flags;
};

std::vector<Caption> captions_of(const QWidget& widget)
{
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->autoDefault() || button->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return {{button->text(), box, Qt::AlignCenter | Qt::TextShowMnemonic}};
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text()))
            return {};
        const int wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
        return {{label->text(), label->contentsRect(), int(label->alignment()) | wrap}};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect box =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        std::vector<Caption> items;
        for (int i = 0; i < combo->count(); ++i)
            items.push_back({combo->itemText(i), box, Qt::AlignLeft | Qt::AlignVCenter});
        return items;
    }
    return {};
}

// What did not fit, one row a widget, for the failure's table.
struct Findings {
    std::vector<std::string> rows;

    void look_at(const std::string& window_name, const QWidget& window)
    {
        const QRect room = window.rect();
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&window) || widget->isWindow())
                continue;
            const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
            const QRect placed(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            if (!room.contains(placed))
                add(window_name, name, "(the widget)", placed, room, widget->font());
            for (const Caption& caption : captions_of(*widget)) {
                if (caption.text.isEmpty())
                    continue;
                const QRect ink = ink_of(caption.text, widget->font(), caption.box, caption.flags);
                if (!caption.box.contains(ink))
                    add(window_name, name, caption.text, ink, caption.box, widget->font());
            }
        }
    }

    void add(const std::string& window, const QString& widget, const QString& text, const QRect& ink,
             const QRect& box, const QFont& font)
    {
        std::ostringstream row;
        row << window << " | " << widget.toStdString() << " | \"" << text.toStdString() << "\" | "
            << QFontInfo(font).family().toStdString() << ' ' << QFontInfo(font).pixelSize() << "px"
            << (font.bold() ? " bold" : "") << " | ink " << ink.width() << 'x' << ink.height() << '+' << ink.x()
            << '+' << ink.y() << " | room " << box.width() << 'x' << box.height() << '+' << box.x() << '+'
            << box.y();
        rows.push_back(row.str());
    }

    std::string table() const
    {
        std::string text = "window | widget | caption | font | drawn | room\n";
        for (const auto& row : rows)
            text += row + '\n';
        return text;
    }
};

struct CaptionProgram {
    explicit CaptionProgram(Findings& findings) : application(desktop)
    {
        start_past_the_splash(application, [&](Form& splash) { findings.look_at("Form1", window(splash)); });
    }

    FormWindow& window(const Form& form) const { return *desktop.window_of(form); }
    FormWindow& main_window() const { return window(program.main.form); }

    CaptionFolder folder;
    QtDesktop desktop;
    Application application;
    Program& program = application.program;
};

// Runs `look` on the window that opens next, then closes it with its button: a window of
// the program by its name, or a message box.
void when_open(CaptionProgram& started, const char* name, const std::function<void(QWidget&)>& look,
               const char* close_button)
{
    QTimer::singleShot(0, [&started, name, look, close_button] {
        Form* form = started.program.windows.find_open(name);
        ASSERT_NE(form, nullptr) << name << " did not open";
        FormWindow& window = started.window(*form);
        look(window);
        QTest::mouseClick(window.findChild<QPushButton*>(close_button), Qt::LeftButton);
    });
}

void when_box_opens(const std::function<void(QMessageBox&)>& look_and_answer)
{
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [watch, look_and_answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            watch->deleteLater();
            watch->stop();
            look_and_answer(*box);
        }
    });
    watch->start(0);
}

void click(QWidget& window, const char* button)
{
    QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
}

TEST(EveryWindow, HoldsItsWidgetsAndEveryCaptionFits)
{
    Findings findings;
    CaptionProgram started(findings);
    Program& p = started.program;
    FormWindow& main = started.main_window();
    const auto look_as = [&findings](const char* name) {
        return [&findings, name](QWidget& window) { findings.look_at(name, window); };
    };

    findings.look_at("main", main);
    click(main, "mainok");
    ASSERT_TRUE(p.windows.user_click(p.main.Image3[0]));
    findings.look_at("main, picture view", main);

    when_open(started, "MVCP", look_as("MVCP"), "mv_can");
    click(main, "movcpy");
    when_open(started, "KANKYOU", look_as("KANKYOU"), "k_canc");
    p.windows.user_click(p.main.KANK);
    QTimer::singleShot(0, [&] {
        FormWindow& settings = started.window(*p.windows.find_open("KANKYOU"));
        when_open(started, "sansyou", look_as("sansyou"), "san_can");
        click(settings, "k_san1");
        click(settings, "k_canc");
    });
    p.windows.user_click(p.main.KANK);
    when_open(started, "ABOUTFORM", look_as("ABOUTFORM"), "Command1");
    p.windows.user_click(p.main.About);
    when_open(started, "SSHOWFORM", look_as("SSHOWFORM"), "Command4");
    p.windows.user_click(p.main.SHOW_S);

    // The question of the view switch, then the icon view with its page.
    when_box_opens([&](QMessageBox& box) {
        findings.look_at("question box", box);
        box.button(QMessageBox::Yes)->click();
    });
    p.windows.user_click(p.main.ico_v);
    click(main, "mainok");
    findings.look_at("main, icon view", main);
    // A box with OK only: an icon program that does not exist.
    when_box_opens([&](QMessageBox& box) {
        findings.look_at("message box", box);
        box.button(QMessageBox::Ok)->click();
    });
    p.windows.user_click(p.main.Image1[0]);
    p.windows.user_double_click(p.main.Image1[0]);

    EXPECT_TRUE(findings.rows.empty()) << findings.table();
}

}  // namespace
}  // namespace pixolo::testing
