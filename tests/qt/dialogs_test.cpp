// The four secondary windows on real widgets: the settings dialog, the program browse
// dialog, the About box and the slide show, opened by the program itself in a folder of its
// own that holds a picture and a file that is none. Where their widgets stand, what they say
// and in which fonts, what a grab of each shows, the slide show covering the screen without
// a border, and two of its choices: a tick that falls due while a failure message is open is
// dropped, and an empty file list shows an empty area.

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "platform/qt/form_window.h"
#include "platform/qt/picture_widget.h"
#include "platform/qt/qt_desktop.h"
#include "qt_test_support.h"
#include "slideshow/slideshow.h"
#include "started_program.h"

namespace pixolo::testing {
namespace {

// The slide show's picture: smaller than the offscreen screen's 800 x 768-pixel area, so it
// stands at its natural size in the middle.
constexpr int picture_width = 320, picture_height = 240;

// The settings file names the slowest interval, so that the show's own timer never ticks
// while a test looks: the tests deliver ticks themselves, as the timer would.
struct DialogFolder : WorkFolder {
    DialogFolder()
    {
        save("pixolo.ini", QByteArray("PBRUSH\r\nICONEDIT\r\n10000\r\nBMP\r\n2\r\n \r\n"));
        save("A.BMP", encode::encode_test_bmp("bmp24", picture_width, picture_height));
        save("B.BMP", QByteArray("BM, but no picture"));
        save("paint.exe", QByteArray("MZ"));
    }
};

using DialogProgram = ProgramIn<DialogFolder>;


// How a window is opened: the main window's menu command and, for the browse dialog, the
// settings dialog's button that opens it from there; the button that closes it.
struct Opening {
    const char* form;
    const char* menu_item;
    const char* close_button;
    const char* settings_button = nullptr;
};

void click(FormWindow& window, const char* button)
{
    QTest::mouseClick(window.findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
}

const Opening openings[] = {
    {"KANKYOU", "KANK", "k_canc"},
    {"sansyou", "KANK", "san_can", "k_san1"},
    {"ABOUTFORM", "About", "Command1"},
    {"SSHOWFORM", "SHOW_S", "Command4"},
};

class Dialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started = std::make_unique<DialogProgram>(); }
    static void TearDownTestSuite() { started.reset(); }

    using Look = std::function<void(Form&, FormWindow&)>;

    // Opens the window as the program does, runs `look` once it stands on the screen, and
    // closes it with its own button; should that fail, unloads it, so that a failure cannot
    // leave the test waiting in a modal loop.
    static void while_open(const Opening& opening, const Look& look)
    {
        bool looked = false;
        const std::string name = opening.form;
        auto look_then_close = [&, name] {
            Form* form = started->program.windows.find_open(name);
            if (!form)
                return;
            FormWindow& window = *started->desktop.window_of(*form);
            look(*form, window);
            looked = true;
            click(window, opening.close_button);
            if (Form* still = started->program.windows.find_open(name))
                started->program.windows.unload(*still);
        };
        if (opening.settings_button) {
            QTimer::singleShot(0, [&] {
                FormWindow& settings = *started->desktop.window_of(*started->program.windows.find_open("KANKYOU"));
                QTimer::singleShot(0, look_then_close);
                click(settings, opening.settings_button);
                click(settings, "k_canc");
            });
        } else {
            QTimer::singleShot(0, look_then_close);
        }
        started->program.windows.user_click(started->program.main.form[opening.menu_item]);
        EXPECT_TRUE(looked) << name << " did not open";
        EXPECT_EQ(started->program.windows.find_open(name), nullptr) << name << " stayed open";
        if (Form* settings = started->program.windows.find_open("KANKYOU"))  // so the next test can open it
            started->program.windows.unload(*settings);
    }

    static std::unique_ptr<DialogProgram> started;
};

std::unique_ptr<DialogProgram> Dialogs::started;

const Opening& slide_show() { return openings[3]; }

// Every control's widget stands at its twips in pixels inside its container, the slide
// show's strip for the strip's controls, and shows itself exactly when the control is visible.
TEST_F(Dialogs, EveryWidgetStandsAtItsTwipsInPixels)
{
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.form);
        while_open(opening, [](Form& form, FormWindow& window) {
            for (const auto& control : form.controls()) {
                if (!has_widget(*control))
                    continue;
                SCOPED_TRACE(control->display_name());
                const QWidget* widget = window.findChild<QWidget*>(name_of(*control));
                ASSERT_NE(widget, nullptr);
                EXPECT_EQ(widget->isVisible(), control->Visible());
                EXPECT_EQ(widget->geometry(), pixel_rect(control->Left, control->Top, control->Width, control->Height));
                const QWidget* container = control->parent ? window.findChild<QWidget*>(name_of(*control->parent))
                                                           : window.centralWidget();
                EXPECT_EQ(widget->parentWidget(), container);
                // The layout's twips fit the client area, which a window manager's frame goes
                // around; the strip's lower row of labels reaches 15 twips below the strip's
                // 480, as laid out: one row of pixels is cut off.
                const QRect room = control->parent ? container->rect().adjusted(0, 0, 0, 1) : container->rect();
                if (control->Visible) {
                    EXPECT_TRUE(room.contains(widget->geometry()));
                }
            }
        });
    }
}

// Each window belongs to the one it was opened over, the browse dialog to the settings
// dialog and the others to the main window: the desktop keeps it above its owner. The
// dialogs offer no minimise or maximise button, which would hide a window the owner waits for.
TEST_F(Dialogs, EachWindowIsOwnedByTheWindowItWasOpenedOver)
{
    const Program& p = started->program;
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.form);
        const char* owner = opening.settings_button ? "KANKYOU" : "main";
        while_open(opening, [&](Form&, FormWindow& window) {
            const FormWindow* expected = started->desktop.window_of(*p.windows.find_open(owner));
            ASSERT_NE(window.windowHandle(), nullptr);
            EXPECT_EQ(window.windowHandle()->transientParent(), expected->windowHandle());
            EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        });
    }
    EXPECT_EQ(started->desktop.window_of(p.main.form)->windowHandle()->transientParent(), nullptr);
}

// Keys as users of today press them, added where the layout is silent: Escape leaves each
// window through its Cancel button (the About box through Ok, the slide show through
// Exit), and Enter presses the focused button. The key goes to whatever holds the focus,
// the first control of the window's focus order unless a button is given it.
TEST_F(Dialogs, EscapePressesTheCancelButtonAndEnterTheFocusedButton)
{
    const struct {
        const Opening& opening;
        Qt::Key key;
        const char* focus;  // the button given the focus first, if any
    } presses[] = {
        {openings[0], Qt::Key_Escape, nullptr}, {openings[1], Qt::Key_Escape, nullptr},
        {openings[2], Qt::Key_Escape, nullptr}, {openings[3], Qt::Key_Escape, nullptr},
        {openings[0], Qt::Key_Return, "k_canc"}, {openings[2], Qt::Key_Enter, "Command1"},
        {openings[3], Qt::Key_Return, "Command4"},
    };
    Program& p = started->program;
    const Settings before = p.settings;
    for (const auto& press : presses) {
        SCOPED_TRACE(std::string(press.opening.form) + " " + QKeySequence(press.key).toString().toStdString());
        while_open(press.opening, [&](Form& form, FormWindow& window) {
            const QString focus = press.focus ? QString(press.focus) : name_of(*form.tab_order().front());
            QWidget* target = window.findChild<QWidget*>(focus);
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            target->setFocus();
            QTest::keyClick(target, press.key);
            EXPECT_EQ(p.windows.find_open(press.opening.form), nullptr) << "still open";
        });
        EXPECT_EQ(p.settings.show_interval, before.show_interval);
    }
}

// Escape on an open drop-down folds the drop-down up, as everywhere else, and leaves the
// dialog open with what the user has chosen so far.
TEST_F(Dialogs, EscapeOnAnOpenDropDownClosesOnlyTheDropDown)
{
    while_open(openings[0], [&](Form& form, FormWindow& window) {
        auto* combo = window.findChild<QComboBox*>("Combo1");
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
        combo->showPopup();
        QWidget* drop_down = combo->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(drop_down));
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        EXPECT_FALSE(drop_down->isVisible());
        EXPECT_EQ(started->program.windows.find_open(form.Name), &form) << "the dialog closed";
    });
}

// The slide show covers the screen and asks for the full-screen state too, so that a
// desktop's panels that stay on top do not stand over it.
TEST_F(Dialogs, SlideShowIsFullScreen)
{
    while_open(slide_show(), [](Form&, FormWindow& window) { EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen); });
}

// The layout as designed, control by control, and the widgets standing there in pixels with
// their texts and fonts. The slide show's picture box and images are placed at its opening
// and belong to the test that covers the screen.
struct Placed {
    const char* form;
    const char* control;
    Twips left, top, width, height;
    const char* text;
    FontFace face;
    double points;
    bool bold;
};

constexpr auto mincho = FontFace::mincho, standard = FontFace::standard, system = FontFace::system;

const Placed layout[] = {
    {"KANKYOU", "Label1", 120, 240, 2295, 255, "画像ﾀﾞﾌﾞﾙｸﾘｯｸで起動", mincho, 9.75, false},
    {"KANKYOU", "Text1", 120, 480, 3135, 405, "PBRUSH", standard, 0, false},
    {"KANKYOU", "k_san1", 3480, 480, 975, 375, "参照", standard, 0, false},
    {"KANKYOU", "Label2", 120, 1080, 2295, 255, "ｱｲｺﾝﾀﾞﾌﾞﾙｸﾘｯｸで起動", mincho, 9.75, false},
    {"KANKYOU", "Text2", 120, 1320, 3135, 405, "ICONEDIT", standard, 0, false},
    {"KANKYOU", "k_san2", 3480, 1320, 975, 375, "参照", standard, 0, false},
    {"KANKYOU", "Label4", 120, 1920, 1815, 255, "起動時動作モード", mincho, 9.75, false},
    {"KANKYOU", "Combo1", 120, 2160, 1695, 300, "画像", standard, 0, false},
    {"KANKYOU", "Label8", 2160, 1920, 3375, 255, "wmfﾌｧｲﾙのｸﾘｯﾌﾟﾎﾞｰﾄﾞへのｺﾋﾟｰ形式", mincho, 9.75, false},
    {"KANKYOU", "Combo2", 2160, 2160, 1695, 300, "bmp形式", standard, 0, false},
    {"KANKYOU", "Label3", 120, 2640, 2535, 255, "ｽﾗｲﾄﾞｼｮｳ起動時間隔", mincho, 9.75, false},
    {"KANKYOU", "Text3", 240, 2880, 495, 405, "10", standard, 0, false},
    {"KANKYOU", "Label7", 840, 3000, 495, 255, "秒", mincho, 9.75, false},
    {"KANKYOU", "k_hozon", 2760, 2880, 855, 495, "保存", standard, 0, false},
    {"KANKYOU", "k_ok", 3720, 2880, 855, 495, "O k", standard, 0, false},
    {"KANKYOU", "k_canc", 4680, 2880, 855, 495, "Cancel", standard, 0, false},
    {"KANKYOU", "Label5", 3360, 0, 1695, 255, "BMP", mincho, 9.75, false},
    {"KANKYOU", "Label6", 2760, 0, 735, 255, "2", mincho, 9.75, false},
    {"sansyou", "Label1", 120, 120, 1695, 255, "ﾄﾞﾗｲﾌﾞ選択", mincho, 9.75, false},
    {"sansyou", "Drive1", 120, 360, 1935, 330, nullptr, standard, 0, false},
    {"sansyou", "Label2", 120, 840, 1695, 255, "ﾃﾞｨﾚｸﾄﾘ選択", mincho, 9.75, false},
    {"sansyou", "Dir1", 120, 1080, 1935, 2280, nullptr, standard, 0, false},
    {"sansyou", "Label3", 2280, 120, 1695, 255, "選択したﾌｧｲﾙ", mincho, 9.75, false},
    {"sansyou", "Text1", 2280, 360, 3135, 405, "", standard, 0, false},
    {"sansyou", "Label4", 2280, 840, 1815, 255, "ﾌｧｲﾙ選択", mincho, 9.75, false},
    {"sansyou", "File1", 2280, 1080, 1815, 2175, nullptr, standard, 0, false},
    {"sansyou", "san_ok", 4200, 2040, 1215, 495, "O k", standard, 0, false},
    {"sansyou", "san_can", 4200, 2640, 1215, 495, "Cancel", standard, 0, false},
    {"ABOUTFORM", "Image1", 120, 120, 480, 480, nullptr, standard, 0, false},
    {"ABOUTFORM", "Image2", 120, 120, 480, 480, nullptr, standard, 0, false},
    {"ABOUTFORM", "Label1", 600, 240, 1095, 375, "Pixolo", standard, 0, false},
    {"ABOUTFORM", "Label2", 240, 720, 1935, 375, "Version 0.3A", standard, 0, false},
    {"ABOUTFORM", "Label4", 240, 1560, 1935, 255, "by the Pixolo team", standard, 0, false},
    {"ABOUTFORM", "Command1", 600, 1920, 1215, 375, "Ok", standard, 0, false},
    {"SSHOWFORM", "Label9", 0, 0, 375, 255, "遅い", mincho, 8.25, false},
    {"SSHOWFORM", "Label8", 2400, 0, 375, 255, "早い", mincho, 8.25, false},
    {"SSHOWFORM", "Label7", 360, 0, 2055, 255, "ﾁｪﾝｼﾞｽﾋﾟｰﾄﾞ10秒", mincho, 9.75, false},
    {"SSHOWFORM", "HScroll1", 120, 240, 2415, 195, nullptr, standard, 0, false},
    {"SSHOWFORM", "Command1", 2760, 120, 615, 255, "Stop", system, 13.5, true},
    {"SSHOWFORM", "Command4", 3480, 120, 615, 255, "Exit", system, 13.5, true},
    {"SSHOWFORM", "Label1", 4200, 0, 855, 255, "ﾃﾞｨﾚｸﾄﾘ", mincho, 9.75, false},
    {"SSHOWFORM", "Label3", 4200, 240, 615, 255, "ﾌｧｲﾙ名", mincho, 9.75, false},
    {"SSHOWFORM", "Label4", 5040, 240, 1335, 255, "A.BMP", mincho, 9.75, false},
    {"SSHOWFORM", "Label6", 6600, 240, 735, 255, "ｻｲｽﾞ", mincho, 9.75, false},
    {"SSHOWFORM", "Label5", 7320, 240, 2055, 255, "320×240", mincho, 9.75, false},
};

void expect_font(const QWidget& widget, FontFace face, double points, bool bold)
{
    const QFontInfo font(widget.font());
    if (face == FontFace::standard) {
        EXPECT_EQ(font.family(), QFontInfo(QApplication::font()).family());
        EXPECT_DOUBLE_EQ(font.pointSizeF(), QFontInfo(QApplication::font()).pointSizeF());
    } else {
        EXPECT_EQ(font.family(), face == FontFace::mincho ? "IPAMincho" : "IPAGothic");
        EXPECT_EQ(font.pixelSize(), screen_pixels(face, points));
    }
    EXPECT_EQ(font.bold(), bold);
}

TEST_F(Dialogs, EachWindowIsLaidOutAsDesigned)
{
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.form);
        while_open(opening, [&opening](Form& form, FormWindow& window) {
            int rows = 0;
            for (const Placed& row : layout) {
                if (std::string(row.form) != opening.form)
                    continue;
                ++rows;
                SCOPED_TRACE(row.control);
                const Control* control = form.find(row.control);
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(control->Left(), row.left);
                EXPECT_EQ(control->Top(), row.top);
                EXPECT_EQ(control->Width(), row.width);
                EXPECT_EQ(control->Height(), row.height);
                const QWidget& widget = *window.findChild<QWidget*>(QString::fromUtf8(row.control));
                EXPECT_EQ(widget.geometry(), pixel_rect(row.left, row.top, row.width, row.height));
                if (row.text) {
                    EXPECT_EQ(widget_text(widget), QString::fromUtf8(row.text));
                    const QFontMetrics metrics(widget.font());
                    for (const char32_t character : QString::fromUtf8(row.text).toUcs4())
                        EXPECT_TRUE(metrics.inFontUcs4(character)) << "no glyph for U+" << std::hex << unsigned(character);
                }
                expect_font(widget, row.face, row.points, row.bold);
            }
            EXPECT_GT(rows, 0);
        });
    }
}

// Every widget shows its control's caption or text, in the control's font, whatever the
// table above leaves out.
TEST_F(Dialogs, EveryWidgetShowsItsControlsTextInItsFont)
{
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.form);
        while_open(opening, [](Form& form, FormWindow& window) {
            EXPECT_EQ(window.windowTitle().toStdString(), form.window.Caption());
            for (const auto& control : form.controls()) {
                if (!has_widget(*control))
                    continue;
                SCOPED_TRACE(control->display_name());
                const QWidget& widget = *window.findChild<QWidget*>(name_of(*control));
                const bool shows_caption = control->kind == Kind::button || control->kind == Kind::label;
                if (shows_caption || control->kind == Kind::text_box) {
                    EXPECT_EQ(widget_text(widget).toStdString(), shows_caption ? control->Caption() : control->Text());
                }
                expect_font(widget, control->font.face, control->font.points, control->font.bold);
            }
        });
    }
}

// The three dialogs have a fixed dialog frame without a close button, minimise or maximise
// box; the slide show has no frame at all.
TEST_F(Dialogs, WindowFramesAreFixedDialogsAndTheShowHasNone)
{
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.form);
        while_open(opening, [](Form& form, FormWindow& window) {
            const Qt::WindowFlags flags = window.windowFlags();
            EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(window.minimumSize(), window.maximumSize());
            if (form.Name == "SSHOWFORM") {
                EXPECT_TRUE(flags & Qt::FramelessWindowHint);
            } else {
                EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
                EXPECT_FALSE(flags & Qt::FramelessWindowHint);
            }
            EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
        });
    }
}

// A grab of each window as a whole: its size, and ink inside every visible widget that
// shows a text or a picture. The grabs are kept in the temporary directory to look at.
TEST_F(Dialogs, GrabsShowEveryTextAndPicture)
{
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.form);
        while_open(opening, [](Form& form, FormWindow& window) {
            const QImage shot = grab_drawn(window).toImage();
            const QString path = QDir::temp().filePath(QStringLiteral("pixolo-%1.png").arg(QString::fromStdString(form.Name)));
            ASSERT_TRUE(shot.save(path));
            std::cout << form.Name << " grab: " << path.toStdString() << '\n';
            EXPECT_EQ(shot.size(), window.size());
            for (const auto& control : form.controls()) {
                const bool shows_text = !control->Caption().empty() || !control->Text().empty();
                const bool shows_picture = !control->Picture().empty();
                if (!has_widget(*control) || !control->Visible || !(shows_text || shows_picture))
                    continue;
                SCOPED_TRACE(control->display_name());
                const QWidget& widget = *window.findChild<QWidget*>(name_of(*control));
                const QRect area(widget.mapTo(&window, QPoint(0, 0)), widget.size());
                // Inside bevels and frames: the text or picture itself.
                EXPECT_GT(ink(shot, area.adjusted(3, 3, -3, -3)), 10);
            }
        });
    }
}

// The show covers the offscreen screen without a border: the window and the model agree on
// the screen's size, the strip runs across its top 32 pixels, and the picture stands at its
// natural size in the middle of the area below, drawn as the file holds it.
TEST_F(Dialogs, SlideShowCoversTheScreenAndCentresThePicture)
{
    while_open(slide_show(), [](Form& form, FormWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(window.frameGeometry(), screen);
        EXPECT_EQ(window.geometry(), screen);
        EXPECT_EQ(form.window.Width(), screen.width() * 15.0);
        EXPECT_EQ(form.window.Height(), screen.height() * 15.0);
        QWidget& strip = *window.findChild<QWidget*>("Picture1");
        EXPECT_EQ(strip.geometry(), QRect(0, 0, screen.width(), 32));
        EXPECT_EQ(strip.grab().toImage().pixelColor(strip.width() - 2, 16), QColor(0xC0, 0xC0, 0xC0));

        auto& image = *window.findChild<PictureWidget*>("Image1");
        const int area_height = screen.height() - 32;
        const QRect centred((screen.width() - picture_width) / 2, 32 + (area_height - picture_height) / 2,
                            picture_width, picture_height);
        EXPECT_EQ(image.geometry(), centred);
        const QImage drawn = grab_drawn(image).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = encode::bmp_test_pattern(encode::BmpKind::bmp24, picture_width, picture_height)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn, expected);
        const QImage shot = window.grab().toImage();
        EXPECT_GT(ink(shot, centred), picture_width * picture_height / 2);
    });
}

// A tick that falls due while the message about a file that is no picture is open does
// nothing: no second message, no step, and the show goes on with the next tick after it.
TEST_F(Dialogs, SlideShowDropsATickThatFallsDueWhileAMessageIsOpen)
{
    while_open(slide_show(), [](Form& form, FormWindow&) {
        Program& p = started->program;
        Control& timer = form["Timer1"];
        ASSERT_EQ(started->application.show.show_index, 1);  // A.BMP at once
        int index_in_box = -1, index_after_late_tick = -1;
        bool second_box = false;
        BoxAnswerer answerer([&](QMessageBox& box) {
            index_in_box = started->application.show.show_index;
            // Answers a second box, should the late tick open one, so the test cannot hang.
            QTimer nested;
            QObject::connect(&nested, &QTimer::timeout, [&] {
                if (auto* inner = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); inner && inner != &box) {
                    second_box = true;
                    QTest::keyClick(inner, Qt::Key_Return);
                }
            });
            nested.start(0);
            p.windows.tick(timer);  // as the timer would, from the box's event loop
            nested.stop();
            index_after_late_tick = started->application.show.show_index;
            QTest::keyClick(&box, Qt::Key_Return);
        });
        p.windows.tick(timer);  // B.BMP, which is no picture
        ASSERT_TRUE(answerer.answered());
        EXPECT_EQ(answerer.title, QStringLiteral("確認"));
        EXPECT_TRUE(answerer.text.startsWith(QStringLiteral("このﾌｧｲﾙは他のｱﾌﾟﾘｹｰｼｮﾝで削除されているか")));
        EXPECT_FALSE(second_box);
        EXPECT_EQ(index_in_box, 1);
        EXPECT_EQ(index_after_late_tick, 1);
        EXPECT_EQ(started->application.show.show_index, 2);
        EXPECT_EQ(form["Label5"].Caption(), "32×32");
        p.windows.tick(timer);  // wraps to A.BMP
        EXPECT_EQ(started->application.show.show_index, 1);
        EXPECT_EQ(form["Label4"].Caption(), "A.BMP");
    });
}

// While the message about a file that is no picture is open, the strip on the screen names
// that file and shows no size: the size it showed was the previous picture's. After the
// message, the size is the placeholder's.
TEST_F(Dialogs, SlideShowStripShowsNoStaleSizeWhileAFailureIsReported)
{
    while_open(slide_show(), [](Form& form, FormWindow& window) {
        ASSERT_EQ(form["Label5"].Caption(), "320×240");  // A.BMP at once
        const auto strip_text = [&](const char* label) {
            return widget_text(*window.findChild<QWidget*>(name_of(form[label])));
        };
        QString name_in_box, size_in_box;
        BoxAnswerer answerer([&](QMessageBox& box) {
            name_in_box = strip_text("Label4");
            size_in_box = strip_text("Label5");
            QTest::keyClick(&box, Qt::Key_Return);
        });
        started->program.windows.tick(form["Timer1"]);  // B.BMP, which is no picture
        ASSERT_TRUE(answerer.answered());
        EXPECT_EQ(name_in_box, QStringLiteral("B.BMP"));
        EXPECT_EQ(size_in_box, QString());
        EXPECT_EQ(strip_text("Label5"), QStringLiteral("32×32"));
    });
}

// The settings dialog's O k on the real widgets: what was typed and chosen there is what
// the program then runs with.
TEST_F(Dialogs, SettingsDialogTakesWhatTheWidgetsHold)
{
    Program& p = started->program;
    const Settings before = p.settings;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        Form& form = *p.windows.find_open("KANKYOU");
        FormWindow& window = *started->desktop.window_of(form);
        auto* seconds = window.findChild<QLineEdit*>("Text3");
        seconds->selectAll();
        QTest::keyClicks(seconds, "2.5");
        QTest::keyClick(window.findChild<QComboBox*>("Combo2"), Qt::Key_Down);  // wmf形式
        looked = true;
        click(window, "k_ok");
    });
    p.windows.user_click(p.main.KANK);
    ASSERT_TRUE(looked);
    EXPECT_EQ(p.windows.find_open("KANKYOU"), nullptr);
    EXPECT_EQ(p.settings.show_interval, "2500");
    EXPECT_EQ(p.settings.clip_format, 0);
    EXPECT_EQ(p.settings.clip_format_text, "2");
    p.settings = before;
}

// With nothing in the main window's file list (the started program's folder holds only
// pixolo.ini) the show opens on an empty area, says nothing, and its ticks do nothing.
TEST(SlideShowOfNothing, ShowsAnEmptyAreaAndTicksDoNothing)
{
    StartedProgram& started = started_program();
    Program& p = started.program;
    ASSERT_EQ(p.main.File1.ListCount(), 0);
    bool looked = false, box = false;
    QTimer::singleShot(0, [&] {
        Form& form = *p.windows.find_open("SSHOWFORM");
        FormWindow& window = *started.desktop.window_of(form);
        BoxAnswerer answerer([&](QMessageBox& shown) {
            box = true;
            QTest::keyClick(&shown, Qt::Key_Return);
        });
        for (int tick = 0; tick < 3; ++tick)
            p.windows.tick(form["Timer1"]);
        QApplication::processEvents();
        looked = true;
        EXPECT_EQ(started.application.show.show_index, 0);
        EXPECT_TRUE(form["Image1"].Picture().empty());
        EXPECT_EQ(form["Label4"].Caption(), "");
        EXPECT_EQ(form["Label5"].Caption(), "");
        const QImage area = window.findChild<PictureWidget*>("Image1")->grab().toImage();
        EXPECT_EQ(ink(area, area.rect()), 0);
        click(window, "Command4");
        if (Form* still = p.windows.find_open("SSHOWFORM"))
            p.windows.unload(*still);
    });
    SHOW_S_Click(p, started.application.show);
    EXPECT_TRUE(looked);
    EXPECT_FALSE(box);
    EXPECT_EQ(p.windows.find_open("SSHOWFORM"), nullptr);
}

}  // namespace
}  // namespace pixolo::testing
