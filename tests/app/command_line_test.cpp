#include "app/command_line.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace pixolo {
namespace {

namespace fs = std::filesystem;
using Request = CommandLine::Request;

TEST(ParseCommandLine, TakesTheHelpTheVersionAndOnePath)
{
    const struct {
        std::vector<std::string> words;
        Request request;
        std::optional<std::string> path;
    } cases[] = {
        {{}, Request::run, std::nullopt},
        {{"pics"}, Request::run, "pics"},
        {{"--help"}, Request::help, std::nullopt},
        {{"--version"}, Request::version, std::nullopt},
        {{"--version", "--help"}, Request::help, std::nullopt},
        {{"--version", "pics"}, Request::version, "pics"},
        {{"pics", "--help"}, Request::help, "pics"},
        {{"--desktop", "pics"}, Request::run, "pics"},
        // After "--" every word is a path, one that looks like an option too.
        {{"--", "-odd.bmp"}, Request::run, "-odd.bmp"},
        {{"--", "--help"}, Request::run, "--help"},
        {{""}, Request::run, ""},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse_command_line(c.words);
        EXPECT_EQ(line.request, c.request) << ::testing::PrintToString(c.words);
        EXPECT_EQ(line.path, c.path) << ::testing::PrintToString(c.words);
        EXPECT_EQ(line.started_by_desktop, c.words.size() > 1 && c.words[0] == "--desktop");
    }
}

TEST(ParseCommandLine, RefusesUnknownOptionsAndASecondPath)
{
    const struct {
        std::vector<std::string> words;
        const char* problem;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-h"}, "unknown option '-h'"},
        {{"-"}, "unknown option '-'"},
        {{"--help=all"}, "unknown option '--help=all'"},
        {{"-platform", "offscreen"}, "unknown option '-platform'"},
        // A wrong word is not forgiven for a --help beside it.
        {{"--help", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"a", "b"}, "one folder or file at most: 'a' and 'b'"},
        {{"--", "a", "b", "c"}, "one folder or file at most: 'a' and 'b'"},
        {{"--help", "a", "b"}, "one folder or file at most: 'a' and 'b'"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse_command_line(c.words);
        EXPECT_EQ(line.request, Request::refused) << ::testing::PrintToString(c.words);
        EXPECT_EQ(line.problem, c.problem) << ::testing::PrintToString(c.words);
    }
}

// Runs in a folder of its own holding a picture, a text file and a subfolder.
class ReadCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::current_path();
        dir_ = fs::canonical(fs::temp_directory_path()) / ("pixolo-command-line-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "pics");
        std::ofstream(dir_ / "pics" / "SUNSET.BMP") << "BM";
        std::ofstream(dir_ / "notes.txt") << "text";
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(home_);
        fs::remove_all(dir_);
    }

    Launch read(std::vector<std::string> words)
    {
        words.insert(words.begin(), "pixolo");
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        return read_command_line(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }

    fs::path home_, dir_;
    std::ostringstream out_, err_;
};

constexpr const char* usage = "Usage: pixolo [--help] [--version] [FOLDER | FILE]\n";

TEST_F(ReadCommandLine, PrintsTheHelpAndTheVersionAndEnds)
{
    const Launch help = read({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_TRUE(out_.str().starts_with(usage)) << out_.str();
    EXPECT_NE(out_.str().find("pixolo.ini"), std::string::npos);
    out_.str("");
    const Launch version = read({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(out_.str(), std::string("pixolo ") + PIXOLO_VERSION + "\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ReadCommandLine, RefusesAWrongLineWithTheUsage)
{
    const Launch launch = read({"--frobnicate"});
    EXPECT_EQ(launch.exit_status, 2);
    EXPECT_EQ(err_.str(), std::string("pixolo: unknown option '--frobnicate'\n") + usage);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(ReadCommandLine, RefusesAPathThatNamesNothingToBrowse)
{
    const Launch launch = read({"pics/GONE.BMP"});
    EXPECT_EQ(launch.exit_status, 2);
    EXPECT_EQ(err_.str(), "pixolo: pics/GONE.BMP: No such file or directory\n");
}

TEST_F(ReadCommandLine, FindsTheFolderOrTheFileToBrowse)
{
    const Launch folder = read({"pics"});
    EXPECT_FALSE(folder.exit_status);
    ASSERT_TRUE(folder.location);
    EXPECT_EQ(folder.location->folder, (dir_ / "pics").string());
    EXPECT_EQ(folder.location->file_name, "");
    const Launch file = read({"pics/../pics/SUNSET.BMP"});
    ASSERT_TRUE(file.location);
    EXPECT_EQ(file.location->folder, (dir_ / "pics").string());
    EXPECT_EQ(file.location->file_name, "SUNSET.BMP");
    EXPECT_EQ(err_.str(), "");
    EXPECT_FALSE(read({}).location);
}

TEST_F(ReadCommandLine, SaysThatAFileOfNoViewsKindOpensOnlyItsFolder)
{
    const Launch launch = read({"notes.txt"});
    EXPECT_FALSE(launch.exit_status);
    ASSERT_TRUE(launch.location);
    EXPECT_EQ(launch.location->folder, dir_.string());
    EXPECT_EQ(err_.str(), "pixolo: notes.txt: not a BMP, RLE, WMF or ICO file name; showing its folder\n");
}

// Started by the desktop, the program moves into $XDG_CONFIG_HOME/pixolo, made with the
// defaults the first time and left as it is after, and still browses what was named from
// where it started: a relative path, or the start folder itself.
TEST_F(ReadCommandLine, StartedByTheDesktopKeepsTheSettingsInTheConfigFolder)
{
    const fs::path config = dir_ / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const Launch file = read({"--desktop", "pics/SUNSET.BMP"});
    ASSERT_TRUE(file.location);
    EXPECT_EQ(file.location->folder, (dir_ / "pics").string());
    EXPECT_EQ(file.location->file_name, "SUNSET.BMP");
    EXPECT_EQ(fs::current_path(), config / "pixolo");
    const auto ini = [&] {
        std::ifstream in(config / "pixolo" / "pixolo.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(ini(), "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n");
    EXPECT_EQ(fs::status(config).permissions(), fs::perms::owner_all);

    std::ofstream(config / "pixolo" / "pixolo.ini", std::ios::binary) << "mine\r\n";
    fs::current_path(dir_);
    const Launch start_folder = read({"--desktop"});
    ASSERT_TRUE(start_folder.location);
    EXPECT_EQ(start_folder.location->folder, dir_.string());
    EXPECT_EQ(start_folder.location->file_name, "");
    EXPECT_EQ(ini(), "mine\r\n") << "a settings file is never written over";
    EXPECT_EQ(err_.str(), "");
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ReadCommandLine, StartedByTheDesktopInAFolderThatHasGoneStillStarts)
{
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    fs::create_directory(dir_ / "gone");
    fs::current_path(dir_ / "gone");
    fs::remove(dir_ / "gone");
    const Launch launch = read({"--desktop"});
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(launch.exit_status);
    EXPECT_FALSE(launch.location);
    EXPECT_EQ(fs::current_path(), dir_ / "config" / "pixolo");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ReadCommandLine, StartedByTheDesktopWithoutASettingsFolderStaysWhereItStarted)
{
    setenv("XDG_CONFIG_HOME", (dir_ / "notes.txt").c_str(), 1);
    const Launch launch = read({"--desktop", "pics"});
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(launch.exit_status);
    EXPECT_EQ(fs::current_path(), dir_);
    EXPECT_EQ(err_.str(), "pixolo: no settings folder (" + (dir_ / "notes.txt" / "pixolo").string() +
                              ": Not a directory); the settings stay in the start folder\n");
}

}  // namespace
}  // namespace pixolo
