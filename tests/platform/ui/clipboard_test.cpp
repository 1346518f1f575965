// The clipboard's rules shared by both desktops: which form a put picture takes, the picture
// box's rendered image, and the headless desktop's clipboard with its injected failures.

#include "platform/ui/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"

namespace pixolo {
namespace {

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

Picture bitmap() { return Picture::from_image(filled({4, 3}, 0xFFFF0000)); }
Picture icon() { return Picture::from_image(filled({4, 3}, 0xFFFF0000), PictureKind::icon); }

Picture metafile(Picture::Bytes file)
{
    return Picture::from_renderer(60, 45, [](QSize size) { return filled(size, 0xFF00FF00); }, std::move(file));
}

const Picture::Bytes metafile_file = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});

std::optional<ErrorKind> failure(Status status) { return status ? std::nullopt : std::optional(status.kind()); }

TEST(ClipContent, IsThePictureInTheFormAskedForOrNothing)
{
    const struct {
        const char* name;
        Picture picture;
        std::optional<std::int16_t> format;
        std::optional<ClipKind> expected;  // nothing: the put fails
    } cases[] = {
        {"bitmap as a bitmap", bitmap(), clip_bitmap, ClipKind::bitmap},
        {"bitmap as itself", bitmap(), clip_own_kind, ClipKind::bitmap},
        {"bitmap with no format", bitmap(), std::nullopt, ClipKind::bitmap},
        {"bitmap in an unknown format", bitmap(), 5, std::nullopt},
        {"metafile as a bitmap", metafile(metafile_file), clip_bitmap, std::nullopt},
        {"metafile as itself", metafile(metafile_file), clip_own_kind, ClipKind::metafile},
        {"metafile with no format", metafile(metafile_file), std::nullopt, ClipKind::metafile},
        {"metafile in an unknown format", metafile(metafile_file), 3, std::nullopt},
        {"metafile that knows no file, as itself", metafile(nullptr), clip_own_kind, std::nullopt},
        {"icon as a bitmap", icon(), clip_bitmap, std::nullopt},
        {"icon as itself", icon(), clip_own_kind, std::nullopt},
        {"icon with no format", icon(), std::nullopt, std::nullopt},
        {"empty picture as a bitmap", Picture(), clip_bitmap, std::nullopt},
        {"empty picture with no format", Picture(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = clip_content(c.picture, c.format, "/pictures/A.BMP");
        ASSERT_EQ(static_cast<bool>(content), c.expected.has_value());
        if (!content) {
            EXPECT_EQ(content.kind(), ErrorKind::other);
            continue;
        }
        EXPECT_EQ(content->kind, *c.expected);
        EXPECT_EQ(content->picture, c.picture);
        EXPECT_EQ(content->source_path, "/pictures/A.BMP");
    }
}

constexpr ControlSpec box_controls[] = {{"Box", Kind::picture_box, 0, 0, 480, 480}};
constexpr WindowSpec box_window = {"Boxes", "", 0, 0, 1500, 1500, Border::none, false, false, false, box_controls, {}};

// A window with one picture box, for its rendered image.
struct BoxForm {
    HeadlessDesktop desktop;
    WindowSystem windows{desktop};
    Form form{windows, box_window};
    Control& box = form["Box"];
};

// Pixels as letters, a row a string: R red, G green, B blue, W white, . transparent.
const std::map<char, QRgb> letters = {
    {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'B', 0xFF0000FF}, {'W', 0xFFFFFFFF}, {'.', 0x00000000}};

QImage image_of(const std::vector<std::string>& rows)
{
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, letters.at(rows[y][x]));
    return image;
}

std::vector<std::string> rows_of(const QImage& image)
{
    std::vector<std::string> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const auto it = std::find_if(letters.begin(), letters.end(), [&](const auto& l) { return l.second == pixel; });
            rows[y] += it == letters.end() ? '?' : it->first;
        }
    return rows;
}

TEST(RenderedImage, IsTheBoxWithItsPictureAtTheTopLeftOverItsBackground)
{
    const struct {
        const char* name;
        std::vector<std::string> picture;  // none: the box holds no picture
        int width, height;                 // of the box, in pixels
        Color back_color;
        std::vector<std::string> expected;
    } cases[] = {
        {"a smaller picture over the window background, which is white",
         {"RG", "GR"}, 3, 3, window_background, {"RGW", "GRW", "WWW"}},
        {"transparent pixels show the box's own colour", {".R", "R."}, 2, 2, 0xFF0000, {"BR", "RB"}},
        {"a larger picture is cut to the box", {"RGB", "GRB"}, 2, 1, window_background, {"RG"}},
        {"no picture: the background alone", {}, 2, 1, 0x00FF00, {"GG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxForm f;
        f.box.Width = pixels_to_twips(c.width);
        f.box.Height = pixels_to_twips(c.height);
        f.box.BackColor = c.back_color;
        if (!c.picture.empty())
            f.box.Picture = Picture::from_image(image_of(c.picture));
        const Result<Picture> image = rendered_image(f.box);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->kind(), PictureKind::bitmap);
        EXPECT_EQ(rows_of(image->image()), c.expected);
    }
}

TEST(RenderedImage, FailsForABoxWithoutPixelsOrBeyondTheLimits)
{
    const struct {
        const char* name;
        Twips width, height;
        ErrorKind expected;
    } cases[] = {
        {"no width", 0, 480, ErrorKind::other},
        {"less than half a pixel high", 480, 7, ErrorKind::other},
        {"a million pixels square", 15e6, 15e6, ErrorKind::out_of_memory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxForm f;
        f.box.Width = c.width;
        f.box.Height = c.height;
        f.box.Picture = bitmap();
        const Result<Picture> image = rendered_image(f.box);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.kind(), c.expected);
    }
}

TEST(HeadlessClipboard, HoldsWhatWasLastPutUntilCleared)
{
    HeadlessDesktop desktop;
    EXPECT_FALSE(desktop.clipboard());
    ASSERT_TRUE(desktop.put_picture(bitmap(), clip_bitmap, "/pictures/A.BMP"));
    const Picture chart = metafile(metafile_file);
    ASSERT_TRUE(desktop.put_picture(chart, clip_own_kind, "/pictures/CHART.WMF"));
    ASSERT_TRUE(desktop.clipboard());
    EXPECT_EQ(desktop.clipboard()->kind, ClipKind::metafile);
    EXPECT_EQ(desktop.clipboard()->picture, chart);
    EXPECT_EQ(desktop.clipboard()->source_path, "/pictures/CHART.WMF");

    EXPECT_EQ(failure(desktop.put_picture(icon(), clip_bitmap, "/icons/A.ICO")), ErrorKind::other);
    EXPECT_EQ(desktop.clipboard()->picture, chart);
    ASSERT_TRUE(desktop.clear_clipboard());
    EXPECT_FALSE(desktop.clipboard());
}

TEST(HeadlessClipboard, BothOperationsFailAsInjectedAndLeaveItAsItWas)
{
    const struct {
        const char* name;
        Status (*operation)(HeadlessDesktop&);
    } operations[] = {
        {"clear", [](HeadlessDesktop& d) { return d.clear_clipboard(); }},
        {"put", [](HeadlessDesktop& d) { return d.put_picture(bitmap(), clip_bitmap, "/pictures/B.BMP"); }},
    };
    for (const auto& op : operations)
        for (const ErrorKind kind : {ErrorKind::out_of_memory, ErrorKind::disk_full, ErrorKind::other}) {
            SCOPED_TRACE(op.name);
            HeadlessDesktop desktop;
            const Picture held = bitmap();
            ASSERT_TRUE(desktop.put_picture(held, clip_bitmap, "/pictures/A.BMP"));
            desktop.fail(Operation::clipboard, kind, 1);
            EXPECT_EQ(failure(op.operation(desktop)), kind);
            ASSERT_TRUE(desktop.clipboard());
            EXPECT_EQ(desktop.clipboard()->picture, held);
            EXPECT_TRUE(op.operation(desktop)) << "only the next call fails";
        }
}

}  // namespace
}  // namespace pixolo
