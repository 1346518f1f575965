// Pictures drawn off the event loop: a picture widget shows nothing of a picture until its
// drawing comes back from the workers, never shows the drawing of a picture it no longer
// holds, and draws at the screen's device pixels. A real program pages, switches views and
// deletes while its cells' decodes run, and every cell ends up showing its own picture.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "platform/qt/drawing_service.h"
#include "platform/qt/form_window.h"
#include "platform/qt/picture_widget.h"
#include "platform/qt/qt_desktop.h"
#include "qt_test_support.h"
#include "started_program.h"

namespace pixolo::testing {
namespace {

// A bitmap of one colour whose decode waits at its start until the test lets it go on.
struct HeldBitmap {
    HeldBitmap(QSize size, QRgb colour)
    {
        auto entered = std::make_shared<std::promise<void>>();
        started = entered->get_future().share();
        picture = Picture::from_rows(size, PictureKind::bitmap, [=, gate = gate.get_future().share()](picture::RowSink& sink) {
            entered->set_value();
            gate.wait();
            const std::vector<picture::Argb> row(static_cast<std::size_t>(size.width()), colour);
            sink.begin(size.width(), size.height());
            for (int y = 0; y < size.height(); ++y)
                sink.row(y, row.data());
            return true;
        });
    }

    std::promise<void> gate;
    std::shared_future<void> started;
    Picture picture;
};

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QRgb centre_of(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

class PictureWidgetDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 200);
        widget.setGeometry(10, 10, 80, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    PictureWidget widget{true, &window};
};

TEST_F(PictureWidgetDrawing, ShowsNothingOfAPictureUntilItsDrawingComesBack)
{
    HeldBitmap photo(QSize(800, 600), 0xFF2040C0);
    widget.set_picture(photo.picture);
    EXPECT_TRUE(widget.drawn().isNull());
    QCoreApplication::processEvents();  // the event loop starts the batch
    photo.started.wait();
    EXPECT_TRUE(widget.drawn().isNull());
    EXPECT_EQ(widget.grab().toImage().pixel(40, 30), window.palette().color(QPalette::Window).rgb());
    photo.gate.set_value();
    DrawingService::instance().wait_until_delivered();
    EXPECT_EQ(widget.drawn().size(), widget.size() * widget.devicePixelRatio());
    EXPECT_EQ(centre_of(widget.drawn()), 0xFF2040C0);
    EXPECT_EQ(widget.grab().toImage().pixel(40, 30), 0xFF2040C0);
}

// The page moved on while the old picture was being decoded: its drawing arrives after the
// new picture is shown, and is dropped.
TEST_F(PictureWidgetDrawing, DropsTheDrawingOfAPictureItNoLongerHolds)
{
    HeldBitmap old_page(QSize(800, 600), 0xFFC02020);
    widget.set_picture(old_page.picture);
    widget.drawn();
    QCoreApplication::processEvents();
    old_page.started.wait();
    widget.set_picture(Picture::from_image(solid(QSize(40, 30), QColor(0x20, 0xA0, 0x20))));
    EXPECT_EQ(centre_of(widget.drawn()), 0xFF20A020);
    old_page.gate.set_value();
    DrawingService::instance().wait_until_delivered();
    EXPECT_EQ(centre_of(widget.drawn()), 0xFF20A020);
    widget.set_picture({});
    EXPECT_TRUE(widget.drawn().isNull());
}

// Vertical stripes of black and white, each as wide as the source columns that fall into
// one device pixel of the cell: drawn from the decoded pixels at the screen's resolution,
// every device pixel is one stripe; drawn at the model's pixels and then magnified, each
// would be grey.
TEST_F(PictureWidgetDrawing, DrawsAtTheScreensDevicePixels)
{
    const qreal ratio = widget.devicePixelRatioF();
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    widget.resize(153, 115);
    const QSize device(qRound(153 * ratio), qRound(115 * ratio));
    const int stripe = 4 / int(ratio);
    const QSize natural = device * stripe;
    widget.set_picture(Picture::from_rows(natural, PictureKind::bitmap, [=](picture::RowSink& sink) {
        std::vector<picture::Argb> row(static_cast<std::size_t>(natural.width()));
        for (int x = 0; x < natural.width(); ++x)
            row[std::size_t(x)] = x / stripe % 2 ? 0xFFFFFFFF : 0xFF000000;
        sink.begin(natural.width(), natural.height());
        for (int y = 0; y < natural.height(); ++y)
            sink.row(y, row.data());
        return true;
    }));
    widget.drawn();
    DrawingService::instance().wait_until_delivered();
    const QImage drawn = widget.drawn().toImage();
    ASSERT_EQ(drawn.size(), device);
    for (int x = 0; x < device.width(); ++x)
        ASSERT_EQ(drawn.pixel(x, device.height() / 2), x % 2 ? 0xFFFFFFFF : 0xFF000000) << "device column " << x;
}

// Pictures of one solid colour each, so that a cell shows whose drawing it holds: more than
// two pages of them, big enough that their decodes are still running when the test acts.
struct ColourFolder : WorkFolder {
    static constexpr int count = 13;

    ColourFolder()
    {
        save("pixolo.ini", QByteArray("PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n"));
        for (int i = 0; i < count; ++i)
            save(name(i).c_str(), encode::encode_bmp(solid(QSize(1600, 1200), colour(i)), {encode::BmpKind::bmp24}));
        qputenv("XDG_DATA_HOME", QDir(path()).filePath("data").toUtf8());  // the trash a delete fills
    }
    ~ColourFolder()
    {
        if (data_home.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", data_home);
    }

    static std::string name(int i) { return QStringLiteral("C%1.BMP").arg(i, 2, 10, QLatin1Char('0')).toStdString(); }
    static QRgb colour(int i) { return QColor::fromHsv(i * 360 / count, 255, 200).rgb(); }
    // The colour of the file at this path.
    static QRgb colour_of(const std::string& path) { return colour(std::stoi(path.substr(path.size() - 6, 2))); }

    const QByteArray data_home = qgetenv("XDG_DATA_HOME");
};

using ColourProgram = ProgramIn<ColourFolder>;

class PageDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started = std::make_unique<ColourProgram>(); }
    static void TearDownTestSuite() { started.reset(); }

    static MainWindow& main() { return started->program.main; }
    static QWidget& window() { return *started->desktop.window_of(main().form); }
    static PictureWidget& cell(int i)
    {
        return *window().findChild<PictureWidget*>(QString::fromStdString(main().Image3[i].display_name()));
    }
    static void click(Control& control) { started->program.windows.user_click(control); }
    static void click_answering_yes(Control& control)
    {
        BoxAnswerer yes([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
        click(control);
        ASSERT_TRUE(yes.answered());
    }

    // Paints the page, which asks for its cells' drawings, and lets the workers start on
    // them: what the test does next happens while they decode.
    static void start_drawing()
    {
        window().grab();
        QCoreApplication::processEvents();
    }

    // Once every drawing has come back: each filled cell shows its own file's colour, on its
    // widget and on the screen, and each empty cell shows nothing.
    static void expect_cells_show_their_own_pictures()
    {
        const QImage shot = grab_drawn(window()).toImage();
        for (int i = 0; i < picture_cells; ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            PictureWidget& shown = cell(i);
            if (i >= int(started->program.page.page_paths().size())) {
                EXPECT_TRUE(main().Image3[i].Picture().empty());
                EXPECT_TRUE(shown.drawn().isNull());
                continue;
            }
            const QRgb expected = ColourFolder::colour_of(started->program.page.page_paths()[i]);
            EXPECT_EQ(centre_of(shown.drawn()), expected);
            const QPoint centre = shown.mapTo(&window(), shown.rect().center());
            EXPECT_EQ(shot.pixel(centre * shot.devicePixelRatio()), expected);
        }
    }

    static std::unique_ptr<ColourProgram> started;
};

std::unique_ptr<ColourProgram> PageDrawing::started;

TEST_F(PageDrawing, PagingWhileTheCellsDecodeShowsTheNewPage)
{
    click(main().mainok);
    start_drawing();
    click(main().MAINSTEP);
    start_drawing();
    click(main().MAINSTEP);  // the last page, one picture
    expect_cells_show_their_own_pictures();
    click(main().MAINMAE);
    start_drawing();
    click(main().MAINMAE);
    expect_cells_show_their_own_pictures();
    click(main().R_SET);
}

TEST_F(PageDrawing, SwitchingViewsWhileTheCellsDecodeLeavesThemEmpty)
{
    click(main().mainok);
    start_drawing();
    click_answering_yes(main().ico_v);
    expect_cells_show_their_own_pictures();
    click_answering_yes(main().bmp_v);
    expect_cells_show_their_own_pictures();
}

TEST_F(PageDrawing, DeletingWhileTheCellsDecodeMovesTheRightPicturesUp)
{
    click(main().mainok);
    start_drawing();
    click(main().Image3[1]);
    click_answering_yes(main().del2);
    EXPECT_EQ(started->program.page.page_paths().size(), std::size_t(picture_cells));
    expect_cells_show_their_own_pictures();
    click(main().R_SET);
}

}  // namespace
}  // namespace pixolo::testing
