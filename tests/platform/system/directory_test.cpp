#include "platform/system/directory.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

#include "platform/system/program.h"

namespace pixolo::system {
namespace {

namespace fs = std::filesystem;

TEST(NaturalOrder, ComparesDigitsAsNumbersAndIgnoresCase)
{
    const std::vector<std::string> sorted = {
        "a.bmp", "B.BMP", "img2.bmp", "IMG010.BMP", "img10.bmp", "IMG10A.BMP", "img100.bmp", "z.bmp",
    };
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(natural_less(sorted[i], sorted[i + 1])) << sorted[i] << " < " << sorted[i + 1];
        EXPECT_FALSE(natural_less(sorted[i + 1], sorted[i])) << sorted[i + 1] << " !< " << sorted[i];
    }
    EXPECT_FALSE(natural_less("same", "same"));
    // Names that differ only in case still have one order, the same every time.
    EXPECT_NE(natural_less("ABC.BMP", "abc.bmp"), natural_less("abc.bmp", "ABC.BMP"));
}

TEST(MaskMatches, IgnoresCaseAndKnowsStarsAndQuestionMarks)
{
    const struct {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.BMP", "sunset.bmp", true}, {"*.bmp", "SUNSET.BMP", true}, {"*.BMP", "sunset.bmpx", false},
        {"*.BMP", ".BMP", true}, {"*.ico", "a.ico.bak", false}, {"A?C.*", "abc.txt", true},
        {"A?C.*", "ac.txt", false}, {"*", "anything", true}, {"", "x", false},
        {"**.w*f", "chart.wmf", true}, {"*.*.*", "a.b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
        EXPECT_EQ(NamePattern(c.mask).matches(c.name), c.matches) << c.mask << " " << c.name;
    }
}

TEST(ListFiles, ListsMatchingRegularFilesInNaturalOrder)
{
    const fs::path dir = fs::temp_directory_path() / ("pixolo-list-" + std::to_string(getpid()));
    fs::create_directories(dir / "sub.bmp");
    for (const char* name : {"IMG10.BMP", "img2.bmp", "x.WMF", ".hidden.bmp", "notes.txt", "c.rle"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(list_files(dir.string(), "*.BMP;*.RLE;*.WMF"),
              (std::vector<std::string>{"c.rle", "img2.bmp", "IMG10.BMP", "x.WMF"}));
    EXPECT_EQ(list_directories(dir.string()), std::vector<std::string>{"sub.bmp"});
    EXPECT_TRUE(list_files((dir / "missing").string(), "*").empty());
    fs::remove_all(dir);
}

// A directory of its own under the temporary directory, removed at the end.
struct TemporaryDirectory {
    explicit TemporaryDirectory(const std::string& tag)
        : path(fs::temp_directory_path() / ("pixolo-" + tag + "-" + std::to_string(getpid())))
    {
        fs::create_directories(path);
    }
    ~TemporaryDirectory() { fs::remove_all(path); }
    void add(const std::string& name) const { std::ofstream(path / name) << "x"; }
    // Moves the directory's modification time an hour back, past any doubt about its age.
    void settle() const
    {
        const struct timespec hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), hour_ago, 0), 0);
    }
    fs::path path;
};

// A listing is sorted by keys made once per name; whatever the names, the order is the one
// natural_less gives, ties and all.
TEST(ListFiles, SortsRandomNamesAsNaturalLessDoes)
{
    const TemporaryDirectory dir("natural");
    std::mt19937 random(20261220);
    const std::string alphabet[] = {"a", "A", "b", "Z", "0", "00", "1", "9", "10", "007", "_", "-", " ", "~",
                                    "\xc3\xa9", "\xe7\x94\xbb", "."};
    std::vector<std::string> names;
    while (names.size() < 400) {
        std::string name = "n";
        for (int parts = 1 + static_cast<int>(random() % 6); parts > 0; --parts)
            name += alphabet[random() % std::size(alphabet)];
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        dir.add(name);
    }
    std::sort(names.begin(), names.end(), natural_less);
    EXPECT_EQ(list_files(dir.path.string(), "*"), names);
}

// A settled directory is listed once; every change to its entries is seen at the next read.
TEST(FileListing, ListsAgainOnlyWhenTheDirectoryChanged)
{
    const TemporaryDirectory dir("listing");
    dir.add("A.BMP");
    dir.settle();
    FileListing listing;
    const std::string path = dir.path.string();
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", false), (std::vector<std::string>{"A.BMP"}));
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", false), std::nullopt);
    EXPECT_EQ(listing.fresh_names(path, "*.ICO", false), std::vector<std::string>{}) << "another pattern";
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", false), (std::vector<std::string>{"A.BMP"}));

    dir.add("B.BMP");  // a directory changed just now is listed every time until it settles
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", false), (std::vector<std::string>{"A.BMP", "B.BMP"}));
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", false), (std::vector<std::string>{"A.BMP", "B.BMP"}));
    fs::remove(dir.path / "A.BMP");
    dir.settle();
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", false), (std::vector<std::string>{"B.BMP"}));
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", false), std::nullopt);
    EXPECT_EQ(listing.fresh_names(path, "*.BMP", true), (std::vector<std::string>{"B.BMP"})) << "executables";
}

// The lists of one settled folder share one read of it, whatever their patterns; a change
// to its entries is seen by the next list, files and subdirectories alike.
TEST(ListFiles, EveryListOfAFolderSeesItAsItStands)
{
    const TemporaryDirectory dir("shared");
    dir.add("A.BMP");
    dir.add("b.txt");
    fs::create_directory(dir.path / "sub");
    dir.settle();
    const std::string path = dir.path.string();
    EXPECT_EQ(list_files(path, "*.BMP"), std::vector<std::string>{"A.BMP"});
    EXPECT_EQ(list_files(path, "*"), (std::vector<std::string>{"A.BMP", "b.txt"}));
    EXPECT_EQ(list_directories(path), std::vector<std::string>{"sub"});
    fs::create_directory(dir.path / "Sub2");
    dir.add("C.BMP");
    EXPECT_EQ(list_directories(path), (std::vector<std::string>{"sub", "Sub2"}));
    dir.settle();
    EXPECT_EQ(list_files(path, "*.BMP"), (std::vector<std::string>{"A.BMP", "C.BMP"}));
    EXPECT_EQ(list_directories(path), (std::vector<std::string>{"sub", "Sub2"}));
}

TEST(Paths, BuildAndParentKeepTheRootWhole)
{
    EXPECT_EQ(build_path("/pict", "A.BMP"), "/pict/A.BMP");
    EXPECT_EQ(build_path("/", "A.BMP"), "/A.BMP");
    EXPECT_EQ(parent_directory("/pict/sub"), "/pict");
    EXPECT_EQ(parent_directory("/pict"), "/");
    EXPECT_EQ(parent_directory("/"), "/");
}

TEST(SplitCommand, GroupsQuotedWordsAndExpandsNothing)
{
    using W = std::vector<std::string>;
    EXPECT_EQ(split_command("PBRUSH"), W{"PBRUSH"});
    EXPECT_EQ(split_command("  gimp   --new-instance "), (W{"gimp", "--new-instance"}));
    EXPECT_EQ(split_command("\"/opt/My Paint/paint\" -x"), (W{"/opt/My Paint/paint", "-x"}));
    EXPECT_EQ(split_command("a\"b c\"d"), W{"ab cd"});
    EXPECT_EQ(split_command("$HOME *.bmp 'x y'"), (W{"$HOME", "*.bmp", "'x", "y'"}));
    EXPECT_EQ(split_command("\"\""), W{""});
    EXPECT_TRUE(split_command("   ").empty());
}

}  // namespace
}  // namespace pixolo::system
