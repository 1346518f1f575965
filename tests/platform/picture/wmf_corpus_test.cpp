// The metafiles real drawing programs wrote (the shared corpus, see its README): each parses,
// has the natural size its placeable header gives, and renders close to the picture it was
// exported from.

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/picture/wmf.h"

namespace pixolo::picture {
namespace {

const QString corpus = QStringLiteral(PIXOLO_CORPUS_DIR "/wmf/");

std::vector<std::uint8_t> read_corpus_file(const QString& name)
{
    QFile file(corpus + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// From the corpus's MANIFEST.tsv, with the mean difference from the reference each rendering
// stays within (of 255, per channel, both flattened onto white and shrunk to 32 by 32). The
// exports lose things, which the references keep: Inkscape flattens gradients to one colour;
// LibreOffice crops its box to the drawing where the references keep the page's margins,
// draws clipped gradients as bitmaps it no longer clips, and drops transparency.
struct CorpusFile {
    const char* name;
    int width, height;  // natural size in pixels, at 96 to the inch
    int box_right, box_bottom, units_per_inch;
    const char* reference;
    double tolerance;
};

constexpr CorpusFile corpus_files[] = {
    {"ink_apple.wmf", 340, 360, 4251, 4504, 1200, "ref/apple_340x360.png", 35},
    {"ink_dragon.wmf", 128, 128, 1599, 1599, 1200, "ref/dragon_128x128.png", 3},
    {"ink_eiffel.wmf", 243, 426, 3032, 5327, 1200, "ref/eiffel_243x426.png", 6},
    {"ink_firestation.wmf", 794, 1122, 9920, 14030, 1200, "ref/firestation_794x1122.png", 16},
    {"ink_penguin.wmf", 794, 1122, 9920, 14030, 1200, "ref/penguin_794x1122.png", 16},
    {"ink_sign_ja.wmf", 360, 240, 4499, 2999, 1200, "ref/sign_ja_360x240.png", 5},
    {"ink_soup.wmf", 600, 493, 7499, 6166, 1200, "ref/soup_600x493.png", 14},
    {"lo_apple.wmf", 313, 333, 8270, 8806, 2540, "ref/apple_313x333.png", 35},
    {"lo_dragon.wmf", 118, 118, 3135, 3135, 2540, "ref/dragon_118x118.png", 15},
    {"lo_eiffel.wmf", 215, 399, 5701, 10558, 2540, "ref/eiffel_215x399.png", 10},
    {"lo_firestation.wmf", 717, 1046, 18964, 27664, 2540, "ref/firestation_717x1046.png", 15},
    {"lo_penguin.wmf", 717, 1046, 18964, 27664, 2540, "ref/penguin_717x1046.png", 11},
    {"lo_sign_ja.wmf", 336, 216, 8903, 5728, 2540, "ref/sign_ja_336x216.png", 26},
    {"lo_soup.wmf", 556, 450, 14723, 11901, 2540, "ref/soup_556x450.png", 30},
};

QImage flattened(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double mean_difference(const QImage& a, const QImage& b)
{
    const QImage x = flattened(a), y = flattened(b);
    double sum = 0;
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (32 * 32 * 3);
}

double coverage(const QImage& image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0;
    return double(covered) / (image.width() * image.height());
}

class WmfCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(corpus + "MANIFEST.tsv"))
            GTEST_SKIP() << "the metafile corpus is not at " << corpus.toStdString();
    }
};

TEST_F(WmfCorpus, EveryFileHasTheNaturalSizeOfItsPlaceableHeader)
{
    for (const CorpusFile& file : corpus_files) {
        const auto metafile = wmf_parse(read_corpus_file(file.name), default_limits);
        ASSERT_TRUE(metafile) << file.name << ": " << metafile.failure().reason;
        EXPECT_TRUE(metafile->placeable) << file.name;
        EXPECT_EQ(metafile->width_twips, file.box_right * 1440.0 / file.units_per_inch) << file.name;
        EXPECT_EQ(metafile->height_twips, file.box_bottom * 1440.0 / file.units_per_inch) << file.name;
        EXPECT_EQ(std::lround(twips_to_pixels(metafile->width_twips)), file.width) << file.name;
        EXPECT_EQ(std::lround(twips_to_pixels(metafile->height_twips)), file.height) << file.name;
    }
}

TEST_F(WmfCorpus, EveryFileRendersCloseToItsReference)
{
    for (const CorpusFile& file : corpus_files) {
        const auto metafile = wmf_parse(read_corpus_file(file.name), default_limits);
        ASSERT_TRUE(metafile) << file.name;
        const QImage reference(corpus + file.reference);
        ASSERT_EQ(reference.size(), QSize(file.width, file.height)) << file.reference;
        const QImage image = wmf_render(*metafile, reference.size());
        ASSERT_EQ(image.size(), reference.size()) << file.name;
        EXPECT_GT(coverage(image), 0.02) << file.name;
        EXPECT_LE(mean_difference(image, reference), file.tolerance) << file.name;
    }
}

}  // namespace
}  // namespace pixolo::picture
