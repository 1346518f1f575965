#include "platform/system/directory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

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
    for (const auto& c : cases)
        EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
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
