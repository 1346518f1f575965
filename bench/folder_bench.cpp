// Start-up in a folder of many pictures: the headless program made and started in a folder of
// ten, 100,000 and 1,000,000 bitmaps, as the scenario runner starts it, the main window's lists
// filled; a large folder costs what it adds to the folder of ten. Beside it, in the same run,
// the peer lists and sorts the same folder with Qt (QDir's name filters, QCollator's numeric
// order) and the floor reads the folder's entries alone. `resident_MiB` is what the started
// program holds beyond the process before it, `peak_MiB` the most it held on the way. Each
// start-up runs in a process of its own.
//
// The folders are made once a run and take a while: each name is a hard link to one of a few
// small bitmaps. Their times are set back, as a user's folder stands: a folder changed within
// the last two seconds is read again at every listing.

#include <QCollator>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "peak_memory.h"
#include "platform/headless/headless_desktop.h"

namespace {

using namespace pixolo;

// Names as cameras, scanners and people give them, in upper and lower case, some beyond ASCII.
std::string picture_name(std::mt19937& random)
{
    static const char* const stems[] = {"IMG_", "DSC", "Photo ", "scan-", "img", "Holiday 2019 ", "a", "Z",
                                        "\xe5\x86\x99\xe7\x9c\x9f", "caf\xc3\xa9 "};
    static const char* const endings[] = {".BMP", ".bmp", ".BMP", ".rle", ".WMF"};
    std::uniform_int_distribution<int> digits(1, 7);
    std::string name = stems[random() % std::size(stems)];
    name += std::to_string(random() % static_cast<unsigned>(std::pow(10, digits(random))));
    if (random() % 2)
        name += "_" + std::to_string(random() % 100);
    return name + endings[random() % std::size(endings)];
}

// A folder of `count` small bitmaps and the settings file, made on first use.
const std::string& folder_of(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    static std::map<int, std::string> paths;
    auto& dir = made[count];
    if (dir)
        return paths[count];
    dir = std::make_unique<QTemporaryDir>();
    const std::string path = dir->path().toStdString();
    std::ofstream(path + "/pixolo.ini", std::ios::binary) << "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
    const encode::Encoded bitmap = encode::encode_test_bmp("bmp24", 8, 8);
    constexpr int links_a_file = 60000;  // below ext4's limit of links to one file
    std::mt19937 random(1);
    std::string source;
    for (int made_names = 0; made_names < count;) {
        if (const std::string block = path + "/.source" + std::to_string(made_names / links_a_file); block != source) {
            source = block;
            std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(bitmap.data()),
                                                          static_cast<std::streamsize>(bitmap.size()));
        }
        if (link(source.c_str(), (path + "/" + picture_name(random)).c_str()) == 0)
            ++made_names;  // a name drawn twice is drawn again
    }
    const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, path.c_str(), long_ago, 0);
    return paths[count] = path;
}

// The program made and started in `folder`, its splash let go by, as the runner's `start`.
struct StartedProgram {
    explicit StartedProgram(const std::string& folder)
    {
        desktop.set_modal_driver([this](Form& form) { desktop.wait_until([&form] { return !form.is_open(); }, 60'000); });
        const auto before = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        application = std::make_unique<Application>(desktop);
        start_program(*application);
        std::filesystem::current_path(before);
    }

    HeadlessDesktop desktop;
    std::unique_ptr<Application> application;
};

constexpr const char* start_child = "--start-in";

// The child: the start-up in `folder`, timed, and the memory it took, on one line.
int start_in(const std::string& folder)
{
    const long before = bench::resident_kib("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    const StartedProgram started(folder);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%f %ld %ld %d\n", took.count(), bench::resident_kib("VmRSS:") - before,
                bench::resident_kib("VmHWM:") - before, started.application->program.main.File1.ListCount());
    return 0;
}

// Each start in a process of its own, as the runner's: no listing, no memory of an earlier one.
void ours(benchmark::State& state, int count)
{
    const std::string& folder = folder_of(count);
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0)
        return state.SkipWithError("cannot find this program");
    const std::string command = std::string(self) + " " + start_child + " '" + folder + "'";
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double took = 0;
        long resident = 0, peak = 0;
        int listed = 0;
        const bool read = child && std::fscanf(child, "%lf %ld %ld %d", &took, &resident, &peak, &listed) == 4;
        if (!child || pclose(child) != 0 || !read || listed != count)
            return state.SkipWithError("the child did not start in the folder");
        state.SetIterationTime(took / 1000);
        state.counters["resident_MiB"] = double(resident) / 1024;
        state.counters["peak_MiB"] = double(peak) / 1024;
    }
}

void peer(benchmark::State& state, int count)
{
    const QString folder = QString::fromStdString(folder_of(count));
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        QStringList names = QDir(folder).entryList({"*.BMP", "*.RLE", "*.WMF"}, QDir::Files, QDir::Unsorted);
        std::sort(names.begin(), names.end(), collator);
        benchmark::DoNotOptimize(names.data());
    }
}

void read_floor(benchmark::State& state, int count)
{
    const std::string& folder = folder_of(count);
    for (auto _ : state) {
        DIR* directory = opendir(folder.c_str());
        while (const dirent* entry = readdir(directory))
            benchmark::DoNotOptimize(entry);
        closedir(directory);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == start_child)
        return start_in(argv[2]);
    for (const int count : {10, 100'000, 1'000'000}) {
        const std::string name = "start_up_in_" + std::to_string(count);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), ours, count)->Unit(benchmark::kMillisecond)->UseManualTime();
        benchmark::RegisterBenchmark((name + "/qt").c_str(), peer, count)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((name + "/floor").c_str(), read_floor, count)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
