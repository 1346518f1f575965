// A page of pictures on real widgets: a second program, started in a folder of six pictures
// chosen for the three ways a picture is fitted into its cell, after All Select. Where the
// picture widgets stand, what they draw, what their captions say, and which caption a click
// turns red.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "platform/qt/form_window.h"
#include "platform/qt/picture_widget.h"
#include "platform/qt/qt_desktop.h"
#include "qt_test_support.h"
#include "started_program.h"

namespace pixolo::testing {
namespace {

// Each picture's cell, left to right and top to bottom, and where the fitting puts it. The
// cell box is 2300 x 2100 twips; its columns start at 2040, 4560 and 7080, its rows at 240
// and 2880. Halves stay in the model and round away from zero in pixels.
const struct PictureCase {
    const char* file;
    const char* kind;
    int width, height;  // pixels
    Twips left, top, fitted_width, fitted_height;
    const char* caption;
} pictures[] = {
    // Wider than the box: as wide as the box, centred in its height.
    {"CELL1.BMP", "bmp24", 320, 240, 2040, 427.5, 2300, 1725, "CELL1 (320×240)"},
    // Smaller than the box both ways: its own size, centred.
    {"CELL2.BMP", "bmp8", 64, 48, 5230, 930, 960, 720, "CELL2 (64×48)"},
    // Too tall at the box's width: as tall as the box, a whole number of 100 twips wide.
    {"CELL3.BMP", "bmp24", 60, 300, 8030, 240, 400, 2100, "CELL3 (60×300)"},
    {"CELL4.RLE", "rle8", 300, 40, 2040, 3776.5, 2300, 307, "CELL4 (300×40)"},
    {"CELL5.BMP", "bmp4", 100, 100, 4960, 3180, 1500, 1500, "CELL5 (100×100)"},
    {"CELL6.BMP", "bmp1", 200, 150, 7080, 3067.5, 2300, 1725, "CELL6 (200×150)"},
};

// The pictures and the settings file.
struct PictureFolder : WorkFolder {
    PictureFolder()
    {
        save("pixolo.ini", QByteArray("PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n"));
        for (const auto& picture : pictures)
            save(picture.file, encode::encode_test_bmp(picture.kind, picture.width, picture.height));
    }
};

using PageProgram = ProgramIn<PictureFolder>;

class Page : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        started = std::make_unique<PageProgram>();
        QTest::mouseClick(widget<QPushButton>("mainok"), Qt::LeftButton);
        grab_drawn(*started->desktop.window_of(main().form));
    }
    static void TearDownTestSuite() { started.reset(); }

    static MainWindow& main() { return started->program.main; }

    template <class W = QWidget>
    static W* widget(const std::string& name)
    {
        return started->desktop.window_of(main().form)->findChild<W*>(QString::fromStdString(name));
    }
    static PictureWidget* picture_widget(int i) { return widget<PictureWidget>(main().Image3[i].display_name()); }
    static QLabel* caption_label(int i) { return widget<QLabel>(main().Label5[i].display_name()); }

    static std::unique_ptr<PageProgram> started;
};

std::unique_ptr<PageProgram> Page::started;

QColor face() { return QColor(0xC0, 0xC0, 0xC0); }

// The mean difference per channel between two pictures of one size.
double mean_difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

TEST_F(Page, AllSelectFillsEveryCellFromTheFolder)
{
    EXPECT_EQ(widget<QLabel>("Label1")->text(), QStringLiteral("6"));
    EXPECT_FALSE(widget("mainok")->isEnabled());
    EXPECT_TRUE(widget("R_SET")->isEnabled());
    EXPECT_FALSE(widget("MAINSTEP")->isEnabled());  // one page holds the folder
}

TEST_F(Page, EachPictureStandsFittedInItsCell)
{
    for (int i = 0; i < picture_cells; ++i) {
        const PictureCase& c = pictures[i];
        SCOPED_TRACE(c.file);
        const Control& image = main().Image3[i];
        EXPECT_EQ(image.Left(), c.left);
        EXPECT_EQ(image.Top(), c.top);
        EXPECT_EQ(image.Width(), c.fitted_width);
        EXPECT_EQ(image.Height(), c.fitted_height);
        const PictureWidget& shown = *picture_widget(i);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(shown.geometry(), pixel_rect(image.Left, image.Top, image.Width, image.Height));
        EXPECT_EQ(shown.geometry(), pixel_rect(c.left, c.top, c.fitted_width, c.fitted_height));
    }
}

// Grabbed from the screen as the user sees it: every pixel the picture's, its whole area
// covered, and the picture itself, right way up and unmirrored, at the widget's size in the
// screen's device pixels.
TEST_F(Page, EachPictureWidgetShowsItsPicture)
{
    for (int i = 0; i < picture_cells; ++i) {
        const PictureCase& c = pictures[i];
        SCOPED_TRACE(c.file);
        PictureWidget& shown = *picture_widget(i);
        const QImage grabbed = shown.grab().toImage();
        const QSize device = shown.size() * shown.devicePixelRatio();
        ASSERT_EQ(grabbed.size(), device);
        EXPECT_EQ(shown.drawn().size(), device);
        EXPECT_EQ(grabbed.convertToFormat(QImage::Format_RGB32), shown.drawn().toImage().convertToFormat(QImage::Format_RGB32));
        int face_pixels = 0;
        for (int y = 0; y < grabbed.height(); ++y)
            for (int x = 0; x < grabbed.width(); ++x)
                face_pixels += QColor(grabbed.pixel(x, y)) == face();
        EXPECT_LT(face_pixels, grabbed.width() * grabbed.height() / 4);
        const QImage expected = encode::bmp_test_pattern(*encode::bmp_kind_named(c.kind), c.width, c.height)
                                    .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(mean_difference(grabbed, expected), 16);
    }
}

TEST_F(Page, EachCaptionNamesItsPictureAndItsSize)
{
    for (int i = 0; i < picture_cells; ++i) {
        SCOPED_TRACE(pictures[i].file);
        const QLabel& caption = *caption_label(i);
        EXPECT_TRUE(caption.isVisible());
        EXPECT_EQ(caption.text(), QString::fromUtf8(pictures[i].caption));
        EXPECT_EQ(caption.geometry(), pixel_rect(2040 + 2520 * (i % 3), 2400 + 2640 * (i / 3), 2295, 375));
    }
}

// The colour a caption shows behind its text: its first pixel, left of the centred text.
QColor caption_background(QLabel& caption) { return caption.grab().toImage().pixelColor(1, 1); }

// A click on a picture selects its cell, a click on the selected cell lets it go, and a
// third takes it again.
TEST_F(Page, ClickedPictureAloneHasARedCaption)
{
    const struct {
        int clicked;
        int selected;  // -1: none
    } steps[] = {{0, 0}, {4, 4}, {4, -1}, {4, 4}, {5, 5}, {2, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE("clicked " + std::to_string(step.clicked));
        QTest::mouseClick(picture_widget(step.clicked), Qt::LeftButton);
        for (int i = 0; i < picture_cells; ++i) {
            SCOPED_TRACE(i);
            const bool selected = i == step.selected;
            EXPECT_EQ(main().Label5[i].BackColor(), selected ? pure_red : window_background);
            const QColor background = caption_background(*caption_label(i));
            EXPECT_EQ(background, selected ? QColor(Qt::red) : face());
        }
        EXPECT_EQ(widget("del2")->isEnabled(), step.selected >= 0);
    }
}

}  // namespace
}  // namespace pixolo::testing
