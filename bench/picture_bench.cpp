// Loading a picture and drawing it into a 153 x 140 cell as one cell alone does (fixtures.h),
// beside the peer and the floor of references.h on the same files. For the BMP variants Qt's
// reader does not know, the peer reads the same picture in the form nearest to it that it
// does: the JPEG or PNG stream itself, the 1-, 24- or 32-bit bitmap. Peak memory is the growth of the resident set during
// one run of a case.

#include <QColorSpace>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "encode/bitmap_array_encoder.h"
#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "fixtures.h"
#include "peak_memory.h"
#include "platform/picture/load.h"
#include "platform/picture/wmf/format.h"
#include "references.h"

namespace {

using namespace pixolo;
using encode::BmpKind;

using bench::bitmap;
using bench::fitted;
using bench::write_fixture;

// The JPEG or PNG stream of a BMP of that kind, top-down, as a file of its own.
std::string stream_of(BmpKind kind, int width, int height)
{
    const encode::Encoded bmp = encode::encode_bmp(encode::bmp_test_pattern(kind, width, height), {kind, true});
    const std::size_t pixels = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | std::size_t(bmp[13]) << 24;
    const auto name = std::to_string(static_cast<int>(kind)) + "_" + std::to_string(width) + "x" + std::to_string(height) +
                      (kind == BmpKind::jpeg ? ".jpg" : ".png");
    return write_fixture(name, encode::Encoded(bmp.begin() + std::ptrdiff_t(pixels), bmp.end()));
}

std::string top_down_bitmap(BmpKind kind, int width, int height)
{
    const auto name = "top_down_" + std::to_string(static_cast<int>(kind)) + "_" + std::to_string(width) + "x" +
                      std::to_string(height) + ".bmp";
    return write_fixture(name, encode::encode_bmp(encode::bmp_test_pattern(kind, width, height), {kind, true}));
}

// The 24-bit pattern with an embedded colour profile of Adobe RGB's primaries and a plain
// gamma, converted to sRGB as it is drawn: beside bmp24 of the same size, what the profile
// costs. Qt's reader does not apply it.
std::string bitmap_with_profile(int width, int height)
{
    const QByteArray profile = QColorSpace(QColorSpace::Primaries::AdobeRgb, 2.2f).iccProfile();
    const encode::BmpOptions options{BmpKind::bmp24, false, {profile.begin(), profile.end()}};
    const auto name = "adobe_rgb_" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
    return write_fixture(name, encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp24, width, height), options));
}

// Three displays' versions of one picture; a cell shows the middle one.
std::string bitmap_array()
{
    const std::vector<encode::Encoded> bitmaps = {
        encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp8, 320, 240), {BmpKind::bmp8}),
        encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp24, 1600, 1200), {BmpKind::bmp24}),
        encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp24, 3200, 2400), {BmpKind::bmp24})};
    return write_fixture("array.bmp", encode::encode_bitmap_array(bitmaps));
}

// A metafile of a few thousand records: rows of filled rectangles and ellipses in many brushes.
std::string busy_metafile()
{
    encode::WmfWriter writer;
    writer.header.objects = 2;
    writer.window(0, 0, 6000, 4000);
    for (int i = 0; i < 1000; ++i) {
        writer.create_brush(0, qRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256));
        writer.select(0);
        const int x = (i % 40) * 150, y = (i / 40) * 160;
        writer.box_record(i % 2 ? picture::wmf::META_ELLIPSE : picture::wmf::META_RECTANGLE,
                          {x, y, x + 140, y + 150});
        writer.delete_object(0);
    }
    return write_fixture("busy.wmf", writer.placeable({0, 0, 6000, 4000}, 1440));
}

// 14 MB of ellipses filling the frame, just under the record cap: drawn as far as the budget
// of drawing work goes.
std::string million_ellipses()
{
    encode::WmfWriter writer;
    writer.window(0, 0, 6000, 4000);
    for (std::size_t i = 0; i + 16 < picture::default_limits.max_metafile_records; ++i)
        writer.box_record(picture::wmf::META_ELLIPSE, {0, 0, 6000, 4000});
    return write_fixture("ellipses.wmf", writer.placeable({0, 0, 6000, 4000}, 1440));
}

// One polygon of 202 points that never crosses itself, though its fifty teeth cross each row
// a hundred times: a single shape that costs the painter more than the budget allows a
// drawing, drawn because it is the first.
std::string comb()
{
    encode::WmfParams params;
    params.word(202);
    for (int tooth = 0; tooth < 50; ++tooth) {
        const int x = tooth * 983 / 50;
        params.word(x).word(737).word(x + 5).word(0).word(x + 10).word(0).word(x + 15).word(737);
    }
    params.word(983).word(737).word(0).word(737);
    encode::WmfWriter writer;
    writer.record(picture::wmf::META_POLYGON, params);
    return write_fixture("comb.wmf", writer.placeable({0, 0, 983, 737}, 96));
}

std::vector<std::string> forty_icons()
{
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(write_fixture("icon" + std::to_string(i) + ".ico", encode::encode_test_ico(32, 32)));
    return paths;
}

// Read and drawn at 1024 x 768, as a slide show on a screen of that size draws it.
void ours_on_screen(const std::string& path)
{
    if (const auto picture = read_picture(path))
        benchmark::DoNotOptimize(picture->drawn(QSize(1024, 768)));
}

void peer(const std::string& path)
{
    bench::qt_read_and_scale(path, fitted);
}

void floor(const std::string& path)
{
    bench::page_cache_read(path);
}

using Reader = void (*)(const std::string&);

void run_case(benchmark::State& state, Reader read, const std::vector<std::string>& files)
{
    auto once = [&] {
        for (const auto& file : files)
            read(file);
    };
    once();  // the page cache holds the files from here on
    for (auto _ : state)
        once();
    state.counters["peak_MiB"] = bench::peak_growth_mib(once);
}

using Files = std::function<std::vector<std::string>()>;

// The peer reads peer_files where given: the same picture in a form Qt's reader knows. Ours
// draws into the cell unless told otherwise.
void register_case(const std::string& name, Files files, Files peer_files = {}, Reader own = bench::ours)
{
    const struct {
        const char* who;
        Reader read;
        Files files;
    } readers[] = {{"ours", own, files}, {"peer", peer, peer_files ? peer_files : files}, {"floor", floor, files}};
    for (const auto& reader : readers) {
        const auto made = std::make_shared<std::vector<std::string>>();
        benchmark::RegisterBenchmark((name + "/" + reader.who).c_str(),
                                     [made, files = reader.files, read = reader.read](benchmark::State& state) {
                                         if (made->empty())
                                             *made = files();
                                         run_case(state, read, *made);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

std::vector<std::string> one(std::string path)
{
    return {std::move(path)};
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImageReader::setAllocationLimit(0);  // the peer's 128 MB default refuses the 8000 x 6000 case
    register_case("bmp24_4000x3000", [] { return std::vector{bitmap(BmpKind::bmp24, 4000, 3000)}; });
    register_case("bmp24_4000x3000_adobe_rgb", [] { return one(bitmap_with_profile(4000, 3000)); });
    register_case("bmp24_4000x3000_1024x768", [] { return one(bitmap(BmpKind::bmp24, 4000, 3000)); }, {},
                  ours_on_screen);
    register_case("bmp24_4000x3000_adobe_rgb_1024x768", [] { return one(bitmap_with_profile(4000, 3000)); }, {},
                  ours_on_screen);
    register_case("bmp8_8000x6000", [] { return std::vector{bitmap(BmpKind::bmp8, 8000, 6000)}; });
    register_case("rle8_2000x2000", [] { return std::vector{bitmap(BmpKind::rle8, 2000, 2000)}; });
    register_case("rle24_2000x2000", [] { return one(bitmap(BmpKind::rle24, 2000, 2000)); },
                  [] { return one(bitmap(BmpKind::bmp24, 2000, 2000)); });
    register_case("huffman_4000x3000", [] { return one(bitmap(BmpKind::huffman, 4000, 3000)); },
                  [] { return one(bitmap(BmpKind::bmp1, 4000, 3000)); });
    register_case("bmp64_2000x1500", [] { return one(bitmap(BmpKind::bmp64, 2000, 1500)); },
                  [] { return one(bitmap(BmpKind::bmp32, 2000, 1500)); });
    register_case("bmpjpeg_3000x2000", [] { return one(top_down_bitmap(BmpKind::jpeg, 3000, 2000)); },
                  [] { return one(stream_of(BmpKind::jpeg, 3000, 2000)); });
    register_case("bmppng_2000x1500", [] { return one(top_down_bitmap(BmpKind::png, 2000, 1500)); },
                  [] { return one(stream_of(BmpKind::png, 2000, 1500)); });
    register_case("array_of_three", [] { return one(bitmap_array()); },
                  [] { return one(bitmap(BmpKind::bmp24, 1600, 1200)); });
    register_case("forty_icons", forty_icons);
    register_case("wmf_3000_records", [] { return std::vector{busy_metafile()}; });
    register_case("wmf_million_ellipses", [] { return std::vector{million_ellipses()}; });
    register_case("wmf_million_ellipses_1024x768", [] { return one(million_ellipses()); }, {}, ours_on_screen);
    register_case("wmf_comb_1024x768", [] { return one(comb()); }, {}, ours_on_screen);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
