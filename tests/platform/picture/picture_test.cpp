// What a picture keeps: each drawing, so that a size is drawn once, and what it is drawn from
// only until its first drawing when it can be made again; made again, it must be the same
// picture, and when it cannot be, the drawing or the whole picture asked for fails.

#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <map>

namespace pixolo {
namespace {

const QSize cell(40, 30);
const QSize show(400, 300);
const QSize natural(120, 90);  // 1800 x 1350 twips

// A metafile that counts its drawings by size and the times it was made again from its file.
struct CountedMetafile {
    std::map<std::pair<int, int>, int> drawings;
    int reloads = 0;
    Result<Picture> reloaded{ErrorKind::other};  // what making it again gives; set by the test
    const Picture::Bytes file = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});

    Picture made(Picture::Reload reload = {})
    {
        return Picture::from_renderer(
            1800, 1350,
            [this](QSize size) {
                ++drawings[{size.width(), size.height()}];
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::green);
                return image;
            },
            file, std::move(reload));
    }

    Picture loaded()
    {
        reloaded = made();
        return made([this]() -> Result<Picture> {
            ++reloads;
            return reloaded;
        });
    }

    int drawn(QSize size) const
    {
        const auto it = drawings.find({size.width(), size.height()});
        return it == drawings.end() ? 0 : it->second;
    }
};

TEST(PictureDrawings, EachSizeIsDrawnOnceAndTheFileReadAgainOnlyForWhatIsNotKept)
{
    CountedMetafile metafile;
    const Picture picture = metafile.loaded();
    EXPECT_EQ(picture.drawn(cell).size(), cell);
    EXPECT_EQ(picture.metafile_bytes(), nullptr) << "its copy of the file is let go once drawn";
    picture.drawn(cell);
    EXPECT_EQ(metafile.reloads, 0);
    picture.drawn(show);
    EXPECT_EQ(picture.image().size(), natural);
    EXPECT_EQ(metafile.reloads, 2);

    const Result<Picture> whole = picture.whole();
    ASSERT_TRUE(whole);
    EXPECT_EQ(metafile.reloads, 3) << "the file, for the metafile itself; its pixels are kept";
    EXPECT_EQ(whole->metafile_bytes(), metafile.file);
    EXPECT_EQ(whole->image().size(), natural);
    picture.drawn(cell);
    picture.drawn(show);
    for (const QSize size : {cell, show, natural})
        EXPECT_EQ(metafile.drawn(size), 1) << size.width();
    EXPECT_EQ(metafile.reloads, 3);
}

TEST(PictureDrawings, APictureThatCannotBeMadeAgainAsItWasFailsWhatItHasNotKept)
{
    const struct {
        const char* name;
        Result<Picture> again;
        ErrorKind expected;
    } cases[] = {
        {"its file vanished", ErrorKind::other, ErrorKind::other},
        {"its file is now beyond the limits", ErrorKind::out_of_memory, ErrorKind::out_of_memory},
        {"its file now holds a picture of another size",
         Picture::from_image(QImage(natural + QSize(1, 0), QImage::Format_ARGB32), PictureKind::metafile),
         ErrorKind::other},
        {"its file now holds a bitmap", Picture::from_image(QImage(natural, QImage::Format_ARGB32)), ErrorKind::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountedMetafile metafile;
        const Picture picture = metafile.loaded();
        const QImage shown = picture.drawn(cell);
        metafile.reloaded = c.again;
        EXPECT_EQ(picture.drawn(cell), shown);
        EXPECT_TRUE(picture.drawn(show).isNull());
        const Result<Picture> whole = picture.whole();
        ASSERT_FALSE(whole);
        EXPECT_EQ(whole.kind(), c.expected);
    }
}

TEST(PictureDrawings, APictureInMemoryIsAlreadyWhole)
{
    CountedMetafile metafile;
    const Picture in_memory = metafile.made();
    in_memory.drawn(cell);
    EXPECT_EQ(in_memory.metafile_bytes(), metafile.file);
    const Picture pixels = Picture::from_image(QImage(natural, QImage::Format_ARGB32));
    for (const Picture& picture : {in_memory, pixels}) {
        const Result<Picture> whole = picture.whole();
        ASSERT_TRUE(whole);
        EXPECT_EQ(*whole, picture);
    }
}

}  // namespace
}  // namespace pixolo
