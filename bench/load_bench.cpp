// The load step alone, file kind by file kind: what a click that fills a page does on the
// event loop for each of its files, before any of them is drawn. Beside it, on the same
// file in the same run, the peer and the floor: Qt's reader asked for the picture's size
// (what a caption needs; Qt has no reader of metafiles), and the page-cache read of the file
// whole, which a load that reads the file whole cannot beat.

#include <QGuiApplication>
#include <QImageReader>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "fixtures.h"
#include "platform/picture/load.h"
#include "references.h"

namespace {

using namespace pixolo;
using encode::BmpKind;

// An icon as desktops ship them: the large entries first, the one a cell shows past the
// first 64 KiB of the file.
std::string icon_of_six_sizes()
{
    std::vector<encode::IconImage> images;
    for (const int size : {256, 128, 64, 48, 32, 16})
        images.push_back({encode::bmp_test_pattern(BmpKind::bmp32, size, size), 32});
    return bench::write_fixture("six_sizes.ico", encode::encode_icon(images));
}

// The corpus's metafiles, where the corpus is at hand.
std::string corpus_metafile(const char* name)
{
    const std::string path = std::string(PIXOLO_CORPUS_DIR) + "/wmf/" + name;
    return std::filesystem::exists(path) ? path : std::string();
}

void ours(const std::string& path) { benchmark::DoNotOptimize(read_picture(path)); }

void qt_size(const std::string& path) { benchmark::DoNotOptimize(QImageReader(QString::fromStdString(path)).size()); }

void register_kind(const std::string& name, const std::function<std::string()>& file, bool qt_reads_it = true)
{
    std::vector<std::pair<const char*, void (*)(const std::string&)>> steps = {{"ours", ours},
                                                                               {"floor", bench::page_cache_read}};
    if (qt_reads_it)
        steps.insert(steps.begin() + 1, {"qt_size", qt_size});
    const auto made = std::make_shared<std::string>();
    for (const auto& [who, step] : steps)
        benchmark::RegisterBenchmark((name + "/" + who).c_str(), [file, made, step = step](benchmark::State& state) {
            if (made->empty())
                *made = file();
            const std::string& path = *made;
            if (path.empty()) {
                state.SkipWithError("the corpus is not at hand");
                return;
            }
            step(path);  // the page cache holds the file from here on
            for (auto _ : state)
                step(path);
        })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImageReader::setAllocationLimit(0);
    register_kind("bmp24_100x100", [] { return bench::bitmap(BmpKind::bmp24, 100, 100); });
    register_kind("bmp24_4000x3000", [] { return bench::bitmap(BmpKind::bmp24, 4000, 3000); });
    register_kind("rle8_2000x2000", [] { return bench::bitmap(BmpKind::rle8, 2000, 2000); });
    register_kind("ico_32", [] { return bench::write_fixture("one_size.ico", encode::encode_test_ico(32, 32)); });
    register_kind("ico_six_sizes", icon_of_six_sizes);
    for (const char* name : {"lo_apple.wmf", "lo_firestation.wmf", "lo_penguin.wmf", "lo_sign_ja.wmf"})
        register_kind(std::string("wmf_") + name, [name] { return corpus_metafile(name); }, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
