// Loading a picture and drawing it into a 153 x 140 cell, against two references on the same
// files: Qt's reader followed by a smooth scale (the peer), and reading the file's bytes from
// the page cache into a buffer (the floor, which no decoder that reads the file can beat).
// Peak memory is the growth of the resident set during one run of a case.

#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "peak_memory.h"
#include "platform/picture/load.h"
#include "platform/picture/wmf_format.h"

namespace {

using namespace pixolo;
using encode::BmpKind;

const QSize cell(153, 140);

QTemporaryDir& fixture_dir()
{
    static QTemporaryDir dir;
    return dir;
}

std::string write_fixture(const std::string& name, const encode::Encoded& bytes)
{
    const std::string path = fixture_dir().filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string bitmap(BmpKind kind, int width, int height)
{
    const auto name = std::to_string(static_cast<int>(kind)) + "_" + std::to_string(width) + "x" +
                      std::to_string(height) + ".bmp";
    return write_fixture(name, encode::encode_bmp(encode::bmp_test_pattern(kind, width, height), {kind}));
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

std::vector<std::string> forty_icons()
{
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(write_fixture("icon" + std::to_string(i) + ".ico", encode::encode_test_ico(32, 32)));
    return paths;
}

std::vector<std::string> mixed_page()
{
    return {bitmap(BmpKind::bmp24, 4000, 3000), bitmap(BmpKind::bmp8, 2000, 1000), bitmap(BmpKind::bmp32, 2500, 2000),
            bitmap(BmpKind::bmp4, 3000, 2000), bitmap(BmpKind::bmp24, 1600, 1250), bitmap(BmpKind::rle8, 2400, 1800)};
}

QSize fitted(QSize natural)
{
    const double scale = std::min({1.0, double(cell.width()) / natural.width(), double(cell.height()) / natural.height()});
    return QSize(std::max(1, int(std::lround(natural.width() * scale))), std::max(1, int(std::lround(natural.height() * scale))));
}

void ours(const std::string& path)
{
    const auto picture = read_picture(path);
    if (!picture)
        return;
    const QSize natural(int(std::lround(twips_to_pixels(picture->natural_width()))),
                        int(std::lround(twips_to_pixels(picture->natural_height()))));
    benchmark::DoNotOptimize(picture->drawn(fitted(natural)));
}

void peer(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read();
    if (!image.isNull())
        benchmark::DoNotOptimize(image.scaled(fitted(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Into one buffer kept from call to call, so the floor pays for the copy alone.
void floor(const std::string& path)
{
    static std::vector<char> bytes;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto size = static_cast<std::size_t>(in.tellg());
    if (bytes.size() < size)
        bytes.resize(size);
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    benchmark::DoNotOptimize(bytes.data());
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

void register_case(const std::string& name, std::function<std::vector<std::string>()> files)
{
    const auto shared = std::make_shared<std::vector<std::string>>();
    const std::pair<const char*, Reader> readers[] = {{"ours", ours}, {"peer", peer}, {"floor", floor}};
    for (const auto& [who, read] : readers)
        benchmark::RegisterBenchmark((name + "/" + who).c_str(),
                                     [shared, files, read = read](benchmark::State& state) {
                                         if (shared->empty())
                                             *shared = files();
                                         run_case(state, read, *shared);
                                     })
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImageReader::setAllocationLimit(0);  // the peer's 128 MB default refuses the 8000 x 6000 case
    register_case("bmp24_4000x3000", [] { return std::vector{bitmap(BmpKind::bmp24, 4000, 3000)}; });
    register_case("bmp8_8000x6000", [] { return std::vector{bitmap(BmpKind::bmp8, 8000, 6000)}; });
    register_case("rle8_2000x2000", [] { return std::vector{bitmap(BmpKind::rle8, 2000, 2000)}; });
    register_case("page_of_six", mixed_page);
    register_case("forty_icons", forty_icons);
    register_case("wmf_3000_records", [] { return std::vector{busy_metafile()}; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
