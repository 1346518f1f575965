#include "platform/system/location.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/sandbox.h"

namespace pixolo::system {
namespace {

namespace fs = std::filesystem;

class Locate : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::current_path();
        dir_ = fs::canonical(fs::temp_directory_path()) / ("pixolo-locate-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "pics");
        std::ofstream(dir_ / "pics" / "A.BMP") << "BM";
        fs::create_directory_symlink(dir_ / "pics", dir_ / "link");
        fs::create_symlink(dir_ / "pics" / "A.BMP", dir_ / "pics" / "ALIAS.BMP");
        fs::create_symlink(dir_ / "pics" / "GONE.BMP", dir_ / "pics" / "DANGLING.BMP");
        ASSERT_EQ(mkfifo((dir_ / "pics" / "PIPE.BMP").c_str(), 0600), 0);
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(home_);
        fs::remove_all(dir_);
    }

    fs::path home_, dir_;
};

std::string reason(const std::variant<Location, std::string>& located)
{
    const auto* text = std::get_if<std::string>(&located);
    return text ? *text : "located";
}

TEST_F(Locate, ResolvesTheFolderAndKeepsTheFilesName)
{
    const std::string pics = (dir_ / "pics").string();
    const struct {
        const char* path;
        std::string folder, file_name;
    } cases[] = {
        {"pics", pics, ""},
        {"pics/", pics, ""},
        {"link/../pics/.", pics, ""},
        {".", dir_.string(), ""},
        {"pics/A.BMP", pics, "A.BMP"},
        // A folder reached through a link is the folder itself; a linked file keeps the
        // link's name, which is the name its folder lists.
        {"link/A.BMP", pics, "A.BMP"},
        {"pics/ALIAS.BMP", pics, "ALIAS.BMP"},
    };
    for (const auto& c : cases) {
        const auto located = locate(c.path);
        ASSERT_TRUE(std::holds_alternative<Location>(located)) << c.path << ": " << reason(located);
        EXPECT_EQ(std::get<Location>(located).folder, c.folder) << c.path;
        EXPECT_EQ(std::get<Location>(located).file_name, c.file_name) << c.path;
    }
    EXPECT_EQ(std::get<Location>(locate(dir_ / "pics" / "A.BMP")).folder, pics);
}

TEST_F(Locate, SaysWhyAPathNamesNothingToBrowse)
{
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"", "No such file or directory"},
        {"pics/GONE.BMP", "No such file or directory"},
        {"pics/DANGLING.BMP", "No such file or directory"},
        {"pics/A.BMP/", "Not a directory"},
        {"pics/PIPE.BMP", "neither a file nor a folder"},
        {"/dev/null", "neither a file nor a folder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reason(locate(c.path)), c.reason) << c.path;
}

// The permissions are everyone's, so that they bind the other user as they bind the owner.
TEST_F(Locate, RefusesWhatItCannotRead)
{
    fs::create_directory(dir_ / "closed");
    std::ofstream(dir_ / "closed" / "B.BMP") << "BM";
    fs::permissions(dir_ / "pics" / "A.BMP", fs::perms::none);
    fs::permissions(dir_ / "closed" / "B.BMP", fs::perms(0444));
    fs::permissions(dir_ / "closed", fs::perms(0111));
    const auto findings = pixolo::testing::as_bound_user([](pixolo::testing::Findings& found) {
        const struct {
            const char* path;
            const char* reason;
        } cases[] = {
            {"pics/A.BMP", "Permission denied"},
            {"closed", "Permission denied"},
            {"closed/B.BMP", "its folder cannot be read: Permission denied"},
        };
        for (const auto& c : cases)
            found.expect(reason(locate(c.path)) == c.reason, std::string(c.path) + ": " + reason(locate(c.path)));
    });
    fs::permissions(dir_ / "closed", fs::perms::owner_all);
    if (!findings)
        GTEST_SKIP() << "root, and no child of its own can be made here";
    EXPECT_EQ(*findings, "");
}

}  // namespace
}  // namespace pixolo::system
