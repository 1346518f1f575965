// Copies to the real clipboard: the copy command of a program on the Qt desktop, with the
// cell's picture loaded from a file as the program loads it, and what other programs in the
// same session then find there.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "fileops/clipboard.h"
#include "platform/base/faults.h"
#include "platform/picture/load.h"
#include "platform/qt/picture_widget.h"
#include "platform/qt/qt_desktop.h"
#include "program/program.h"
#include "qt_test_support.h"

namespace pixolo::testing {
namespace {

const QString wmf_format = QStringLiteral("image/x-wmf");

// Every clipboard operation fails while it lives.
class ClipboardFails : public FaultInjector {
public:
    ClipboardFails() { set_fault_injector(this); }
    ~ClipboardFails() override { set_fault_injector(nullptr); }
    std::optional<ErrorKind> next_failure(Operation op) override
    {
        return op == Operation::clipboard ? std::optional(ErrorKind::other) : std::nullopt;
    }
};

struct PictureFile {
    std::string path;
    encode::Encoded bytes;
    Picture picture;  // as the program loads it
};

PictureFile save(const QTemporaryDir& dir, const std::string& name, const encode::Encoded& bytes)
{
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    // Written a while ago, as a user's pictures are: a change now moves its times.
    const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), long_ago, 0) != 0)
        throw std::runtime_error("cannot date " + path);
    const Result<Picture> picture = load_picture(path);
    if (!picture)
        throw std::runtime_error("cannot load " + path);
    return {path, bytes, *picture};
}

// Cell 0 of the view holds the picture and is selected; then the copy command runs.
void copy(Program& p, ViewMode view, std::int16_t clip_format, const PictureFile& file)
{
    p.view_mode = view;
    p.settings.clip_format = clip_format;
    p.page.cells[0].picture = file.picture;
    p.page.cells[0].path = file.path;
    p.page.selected_cell = 0;
    p.page.selected_path = file.path;
    CCP_Click(p);
}

QByteArray bytes_of(const encode::Encoded& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The picture's pixels, each opaque one as it is and the transparent ones in `background`;
// nothing is said of the few that are neither.
void expect_drawn_over(const QImage& actual, const QImage& picture, std::optional<QRgb> background)
{
    ASSERT_EQ(actual.size(), picture.size());
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb source = picture.pixel(x, y), found = actual.pixel(x, y);
            if (qAlpha(source) == 255) {
                ASSERT_EQ(found, source) << x << "," << y;
                ++opaque;
            } else if (qAlpha(source) == 0 && background) {
                ASSERT_EQ(found, *background) << x << "," << y;
            }
        }
    EXPECT_GT(opaque, 0);
}

class ClipboardCopy : public ::testing::Test {
protected:
    QtDesktop desktop;
    Program program{desktop};
    QTemporaryDir dir;
    QClipboard& clipboard = *QGuiApplication::clipboard();
};

TEST_F(ClipboardCopy, PutsTheImageAMetafileItselfAndAlwaysTheFile)
{
    const struct {
        const char* name;
        PictureFile file;
        ViewMode view;
        std::int16_t clip_format;
        bool metafile_itself;
        std::optional<QRgb> background;  // of the bitmap rendering; none for the picture itself
    } cases[] = {
        {"bitmap", save(dir, "SUNSET.BMP", encode::encode_test_bmp("bmp24", 200, 150)), picture_view, 2, false, {}},
        {"run-length bitmap as its own kind", save(dir, "WAVES.RLE", encode::encode_test_bmp("rle8", 64, 48)),
         picture_view, 0, false, {}},
        {"metafile as itself", save(dir, "CHART.WMF", encode::encode_test_wmf(320, 240)), picture_view, 0, true, {}},
        {"metafile as a bitmap, whole and over white", save(dir, "PLAN.WMF", encode::encode_test_wmf(320, 240)),
         picture_view, 2, false, 0xFFFFFFFF},
        {"icon over white", save(dir, "STAR.ICO", encode::encode_test_ico(32, 32)), icon_view, 2, false, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        copy(program, c.view, c.clip_format, c.file);
        const QMimeData* data = clipboard.mimeData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->hasImage());
        expect_drawn_over(clipboard.image(), c.file.picture.image(), c.background);
        EXPECT_EQ(data->hasFormat(wmf_format), c.metafile_itself);
        if (c.metafile_itself) {
            EXPECT_EQ(data->data(wmf_format), bytes_of(c.file.bytes));
        }
        EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(c.file.path))});
        EXPECT_TRUE(program.main.Picture1.Picture().empty());
    }
}

TEST_F(ClipboardCopy, ClearEmptiesTheClipboardUnlessItFails)
{
    copy(program, picture_view, 2, save(dir, "SUNSET.BMP", encode::encode_test_bmp("bmp8", 40, 30)));
    {
        const ClipboardFails fails;
        EXPECT_FALSE(desktop.clear_clipboard());
    }
    EXPECT_TRUE(clipboard.mimeData()->hasImage());
    ASSERT_TRUE(desktop.clear_clipboard());
    EXPECT_TRUE(clipboard.mimeData() == nullptr || clipboard.mimeData()->formats().isEmpty());
}

TEST_F(ClipboardCopy, APutThatFailsLeavesTheClipboardAsItWas)
{
    const PictureFile bitmap = save(dir, "SUNSET.BMP", encode::encode_test_bmp("bmp24", 40, 30));
    const PictureFile chart = save(dir, "CHART.WMF", encode::encode_test_wmf(320, 240));
    copy(program, picture_view, 2, bitmap);
    EXPECT_FALSE(desktop.put_picture(chart.picture, clip_bitmap, chart.path)) << "a metafile is no bitmap";
    {
        const ClipboardFails fails;
        EXPECT_FALSE(desktop.put_picture(chart.picture, clip_own_kind, chart.path));
    }
    EXPECT_EQ(clipboard.image().size(), QSize(40, 30));
    EXPECT_FALSE(clipboard.mimeData()->hasFormat(wmf_format));
}

// A picture shown on the screen has let its copy of the file go, so a copy reads the file
// again: a file that changed or vanished since makes the copy fail with its box, whatever the
// view and the form the picture would have gone in.
TEST_F(ClipboardCopy, AShownPictureWhoseFileChangedSinceCannotBeCopied)
{
    const struct {
        const char* name;
        void (*apply)(const std::string& path);  // none: the file stays as it was
    } changes[] = {
        {"unchanged", nullptr},
        {"truncated to nothing", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 0), 0); }},
        {"rewritten in place",
         [](const std::string& path) {
             const int fd = open(path.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             EXPECT_EQ(pwrite(fd, "\xFF\xFF\xFF\xFF", 4, 100), 4);
             close(fd);
         }},
        {"removed", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); }},
    };
    const struct {
        const char* name;
        encode::Encoded bytes;
        ViewMode view;
        std::int16_t clip_format;
    } shown_pictures[] = {
        {"SUNSET.BMP", encode::encode_test_bmp("bmp24", 200, 150), picture_view, 2},
        {"CHART.WMF", encode::encode_test_wmf(320, 240), picture_view, 0},
        {"STAR.ICO", encode::encode_test_ico(32, 32), icon_view, 2},
    };
    for (const auto& change : changes)
        for (const auto& shown : shown_pictures) {
            SCOPED_TRACE(std::string(shown.name) + ", " + change.name);
            ASSERT_TRUE(desktop.clear_clipboard());
            const PictureFile file = save(dir, shown.name, shown.bytes);
            PictureWidget cell(true, nullptr);
            cell.resize(40, 30);
            cell.set_picture(file.picture);
            grab_drawn(cell);
            ASSERT_FALSE(cell.drawn().isNull());
            if (change.apply)
                change.apply(file.path);
            BoxAnswerer answerer([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
            copy(program, shown.view, shown.clip_format, file);
            const QMimeData* data = clipboard.mimeData();
            if (!change.apply) {
                EXPECT_FALSE(answerer.answered());
                ASSERT_TRUE(data && data->hasImage());
                const QSize natural = file.picture.image().size();
                EXPECT_EQ(clipboard.image().size(), shown.view == icon_view ? QSize(32, 32) : natural);
                continue;
            }
            EXPECT_TRUE(answerer.answered());
            EXPECT_EQ(answerer.title, QStringLiteral("画像フォーマットエラー"));
            EXPECT_EQ(answerer.text, QStringLiteral("この画像はクリップボードへコピーできません。"));
            EXPECT_FALSE(data && data->hasImage());
            EXPECT_TRUE(program.main.Picture1.Picture().empty());
        }
}

}  // namespace
}  // namespace pixolo::testing
