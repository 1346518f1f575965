// The metafiles real drawing programs wrote (the shared corpus, see its README): each parses,
// has the natural size its placeable header gives, and renders like the drawing it was
// exported from: near its reference at full size, clearly nearer it than a blank picture or any
// other file's reference, and in the reference's colours. The same rule refuses the rendering
// moved by a tenth, drained of colour or with red and blue swapped.

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/picture/wmf/wmf.h"
#include "support/corpus.h"

namespace pixolo::picture {
namespace {

const QString corpus = QString::fromStdString(pixolo::testing::corpus_folder("wmf"));

// How near a correct player comes to a reference depends on what the writer's export keeps,
// so each writer has one rule: the largest mean difference from the reference (of 255, per
// channel, both flattened onto white, at the reference's size), and the least part of each
// of the reference's colours the rendering must show, as a share of the colour's area there.
struct Writer {
    double max_difference;
    double least_colour_area;
};

// LibreOffice keeps every shape and every fill's colour, gradients as bands of flat colour,
// but stores translucent fills solid and draws clipped gradients as bitmaps it no longer
// clips: the soup's steam, black where the drawing is grey over nearly a tenth of the
// picture, costs 11 by itself; the apple's unclipped bitmaps cost as much.
constexpr Writer libreoffice{13, 0.5};
// Inkscape also flattens each gradient to one colour and writes open filled paths as
// polylines, which a player must leave unfilled: the apple's translucent shading is grey
// blocks over a third of it (27 from its reference), the fire station's roof and walls are
// outlines only, and a colour the reference shades over a large area may show over a tenth
// of it.
constexpr Writer inkscape{30, 0.1};

// A rendering must be this many times nearer its own reference than a blank picture, and than
// any other file's reference drawn at its size: an empty, misplaced or wrong drawing is then
// told apart, and so is one that mistakes the bounding box, since the other writer's reference
// of the same drawing shows it with the other writer's box. Inkscape's apple, a third of which
// its records hold as grey blocks, is 1.5 times nearer.
constexpr double nearer_by = 1.4;

// From the corpus's MANIFEST.tsv.
struct CorpusFile {
    const char* name;
    const Writer* writer;
    int width, height;  // natural size in pixels, at 96 to the inch
    int box_right, box_bottom, units_per_inch;
    const char* reference;
    // Why the records hold none of the reference's colours, whose check is then left out.
    const char* colours_lost = nullptr;
};

const CorpusFile corpus_files[] = {
    {"ink_apple.wmf", &inkscape, 340, 360, 4251, 4504, 1200, "ref/apple_340x360.png"},
    {"ink_dragon.wmf", &inkscape, 128, 128, 1599, 1599, 1200, "ref/dragon_128x128.png"},
    {"ink_eiffel.wmf", &inkscape, 243, 426, 3032, 5327, 1200, "ref/eiffel_243x426.png"},
    {"ink_firestation.wmf", &inkscape, 794, 1122, 9920, 14030, 1200, "ref/firestation_794x1122.png"},
    {"ink_penguin.wmf", &inkscape, 794, 1122, 9920, 14030, 1200, "ref/penguin_794x1122.png",
     "its one colour, the belly's cyan gradient, is a grey fill in the records"},
    {"ink_sign_ja.wmf", &inkscape, 360, 240, 4499, 2999, 1200, "ref/sign_ja_360x240.png"},
    {"ink_soup.wmf", &inkscape, 600, 493, 7499, 6166, 1200, "ref/soup_600x493.png"},
    {"lo_apple.wmf", &libreoffice, 313, 333, 8270, 8806, 2540, "ref/apple_313x333.png"},
    {"lo_dragon.wmf", &libreoffice, 118, 118, 3135, 3135, 2540, "ref/dragon_118x118.png"},
    {"lo_eiffel.wmf", &libreoffice, 215, 399, 5701, 10558, 2540, "ref/eiffel_215x399.png"},
    {"lo_firestation.wmf", &libreoffice, 717, 1046, 18964, 27664, 2540, "ref/firestation_717x1046.png"},
    {"lo_penguin.wmf", &libreoffice, 717, 1046, 18964, 27664, 2540, "ref/penguin_717x1046.png"},
    {"lo_sign_ja.wmf", &libreoffice, 336, 216, 8903, 5728, 2540, "ref/sign_ja_336x216.png"},
    {"lo_soup.wmf", &libreoffice, 556, 450, 14723, 11901, 2540, "ref/soup_556x450.png"},
};

std::vector<std::uint8_t> read_corpus_file(const QString& name)
{
    QFile file(corpus + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

QImage white(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage on_white(const QImage& image, QSize size)
{
    QImage flat = white(size);
    QPainter painter(&flat);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(), size), image);
    return flat;
}

int colour_distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

template <class Visit>
void for_each_pixel(const QImage& image, Visit visit)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::for_each(row, row + width, visit);
    }
}

// Of two flattened pictures of one size.
double mean_difference(const QImage& a, const QImage& b)
{
    const int width = a.width();
    std::int64_t sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < width; ++x)
            sum += colour_distance(p[x], q[x]);
    }
    return double(sum) / (3.0 * width * a.height());
}

// The colours a drawing is known by are chromatic (channels 48 or more apart; greys are left to
// the difference), each with the pixels within 96 of it, summed over the channels. Taken
// greedily, the commonest at 16 levels a channel first, while one covers 2% of the picture.
constexpr int least_chroma = 48;
constexpr int colour_radius = 96;
constexpr double least_dominant_area = 0.02;

bool chromatic(QRgb colour)
{
    return std::max({qRed(colour), qGreen(colour), qBlue(colour)}) -
               std::min({qRed(colour), qGreen(colour), qBlue(colour)}) >=
           least_chroma;
}

bool near_colour(QRgb pixel, QRgb colour)
{
    return chromatic(pixel) && colour_distance(pixel, colour) <= colour_radius;
}

QRgb commonest(const std::vector<QRgb>& pixels)
{
    std::vector<std::size_t> counts(4096);
    for (const QRgb pixel : pixels)
        ++counts[(qRed(pixel) >> 4) << 8 | (qGreen(pixel) >> 4) << 4 | qBlue(pixel) >> 4];
    const auto top = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return qRgb((top >> 8) * 16 + 8, (top >> 4 & 15) * 16 + 8, (top & 15) * 16 + 8);
}

std::vector<QRgb> dominant_colours(const QImage& reference)
{
    std::vector<QRgb> left;
    for_each_pixel(reference, [&](QRgb pixel) {
        if (chromatic(pixel))
            left.push_back(pixel);
    });
    const auto least = std::size_t(least_dominant_area * reference.width() * reference.height());
    std::vector<QRgb> colours;
    while (!left.empty()) {
        const QRgb colour = commonest(left);
        const auto taken = std::partition(left.begin(), left.end(), [&](QRgb p) { return !near_colour(p, colour); });
        if (std::size_t(left.end() - taken) < least)
            break;
        colours.push_back(colour);
        left.erase(taken, left.end());
    }
    return colours;
}

std::size_t pixels_near(const QImage& image, QRgb colour)
{
    std::size_t count = 0;
    for_each_pixel(image, [&](QRgb pixel) { count += near_colour(pixel, colour); });
    return count;
}

struct Scores {
    double own = 0, blank = 0, nearest_other = 0;  // mean differences
    std::string nearest;
    double least_colour_area = 1;  // the least part of a colour's area in the reference shown
};

std::ostream& operator<<(std::ostream& out, const Scores& scores)
{
    return out << "difference " << scores.own << ", from blank " << scores.blank << ", from " << scores.nearest
               << ' ' << scores.nearest_other << ", least colour area " << scores.least_colour_area;
}

// A file's reference and everything its rendering is told apart from, at the reference's size.
class Judge {
public:
    Judge(std::size_t index, const std::vector<QImage>& references)
        : file_(corpus_files[index]), reference_(references[index]), blank_(white(reference_.size()))
    {
        for (std::size_t i = 0; i < references.size(); ++i)
            if (i != index)
                others_.push_back({corpus_files[i].reference, on_white(references[i], reference_.size())});
        if (!file_.colours_lost)
            colours_ = dominant_colours(reference_);
    }

    bool checks_colours() const { return !colours_.empty(); }

    Scores scores(const QImage& rendering) const
    {
        Scores scores;
        scores.own = mean_difference(rendering, reference_);
        scores.blank = mean_difference(rendering, blank_);
        scores.nearest_other = 1e9;
        for (const auto& [name, other] : others_)
            if (const double difference = mean_difference(rendering, other); difference < scores.nearest_other)
                scores.nearest_other = difference, scores.nearest = name;
        for (const QRgb colour : colours_)
            scores.least_colour_area = std::min(scores.least_colour_area, double(pixels_near(rendering, colour)) /
                                                                              pixels_near(reference_, colour));
        return scores;
    }

    // What the rendering breaks of the rule; empty when it keeps it.
    std::string broken(const Scores& scores) const
    {
        std::string broken;
        if (scores.own > file_.writer->max_difference)
            broken += " too different from its reference;";
        if (scores.blank < nearer_by * scores.own)
            broken += " too near a blank picture;";
        if (scores.nearest_other < nearer_by * scores.own)
            broken += " too near " + scores.nearest + ";";
        if (scores.least_colour_area < file_.writer->least_colour_area)
            broken += " a colour of its reference missing;";
        return broken;
    }

private:
    const CorpusFile& file_;
    QImage reference_, blank_;
    std::vector<std::pair<std::string, QImage>> others_;
    std::vector<QRgb> colours_;
};

QImage moved(const QImage& image, QPoint offset)
{
    QImage result = white(image.size());
    QPainter(&result).drawImage(offset, image);
    return result;
}

QImage drained(QImage image)
{
    return image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
}

struct WrongRendering {
    const char* name;
    bool changes_colour;
    std::function<QImage(const QImage&)> make;
};

const WrongRendering wrong_renderings[] = {
    {"moved a tenth right", false, [](const QImage& i) { return moved(i, {i.width() / 10, 0}); }},
    {"moved a tenth down", false, [](const QImage& i) { return moved(i, {0, i.height() / 10}); }},
    {"drained of colour", true, drained},
    {"with red and blue swapped", true, [](const QImage& i) { return i.rgbSwapped(); }},
};

class WmfCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        PIXOLO_NEEDS_CORPUS("wmf");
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

TEST_F(WmfCorpus, EveryFileRendersLikeItsReferenceAndUnlikeAnythingElse)
{
    std::vector<QImage> references;
    for (const CorpusFile& file : corpus_files) {
        const QImage reference(corpus + file.reference);
        ASSERT_EQ(reference.size(), QSize(file.width, file.height)) << file.reference;
        references.push_back(on_white(reference, reference.size()));
    }
    for (std::size_t i = 0; i < std::size(corpus_files); ++i) {
        const CorpusFile& file = corpus_files[i];
        const auto metafile = wmf_parse(read_corpus_file(file.name), default_limits);
        ASSERT_TRUE(metafile) << file.name;
        const Judge judge(i, references);
        const QImage rendering = on_white(wmf_render(*metafile, QSize(file.width, file.height)), {file.width, file.height});
        const Scores scores = judge.scores(rendering);
        EXPECT_EQ(judge.broken(scores), "") << file.name << ": " << scores;
        for (const WrongRendering& wrong : wrong_renderings) {
            if (wrong.changes_colour && !judge.checks_colours())
                continue;
            const Scores wrong_scores = judge.scores(wrong.make(rendering));
            EXPECT_NE(judge.broken(wrong_scores), "") << file.name << " " << wrong.name << ": " << wrong_scores;
        }
    }
}

}  // namespace
}  // namespace pixolo::picture
