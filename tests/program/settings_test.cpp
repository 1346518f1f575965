#include "program/settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "support/sandbox.h"

namespace pixolo {
namespace {

namespace fs = std::filesystem;

// Runs each test in a directory of its own, since the settings file is found in the
// current directory.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("pixolo-settings-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(home_);
        fs::remove_all(dir_);
    }
    static std::string file_bytes()
    {
        std::ifstream in(settings_file_name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path home_, dir_;
};

TEST_F(SettingsFile, SavingTheDefaultsWritesSixLines)
{
    Settings settings;
    apply_default_settings(settings);
    ASSERT_TRUE(save_settings(settings));
    EXPECT_EQ(file_bytes(), "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n");
    EXPECT_EQ(file_bytes().size(), 35u);
}

TEST_F(SettingsFile, AValueWrittenIsReadBackUnchanged)
{
    const Settings written{"C:\\Program Files\\ﾍﾟｲﾝﾄ, 2\\画像.EXE", "  icons  ", "10000", "ICON", "0"};
    ASSERT_TRUE(save_settings(written));
    Settings read;
    ASSERT_TRUE(load_settings(read));
    EXPECT_EQ(read.picture_program, written.picture_program);
    EXPECT_EQ(read.icon_program, written.icon_program);
    EXPECT_EQ(read.show_interval, written.show_interval);
    EXPECT_EQ(read.start_mode, written.start_mode);
    EXPECT_EQ(read.clip_format_text, written.clip_format_text);
}

TEST_F(SettingsFile, AShortFileLeavesTheOtherFieldsAsTheyWere)
{
    std::ofstream(settings_file_name, std::ios::binary) << "A\r\nB\r\n";
    Settings settings{"", "", "", "kept", ""};
    ASSERT_TRUE(load_settings(settings));
    EXPECT_EQ(settings.picture_program, "A");
    EXPECT_EQ(settings.icon_program, "B");
    EXPECT_EQ(settings.start_mode, "kept");
    EXPECT_EQ(settings.clip_format_text, "");
}

TEST_F(SettingsFile, DamageInTheFirstFiveLinesFailsTheLoad)
{
    const std::string damaged[] = {
        std::string("A\r\nB\r\n\x00\x01\r\n", 10),        // a NUL byte
        "A\r\n\x81\r\n",                                  // half a double-byte character
        "A\r\n" + std::string(1 << 20, 'x') + "\r\n",     // an absurdly long line
    };
    for (const auto& bytes : damaged) {
        std::ofstream(settings_file_name, std::ios::binary | std::ios::trunc) << bytes;
        Settings settings;
        EXPECT_FALSE(load_settings(settings)) << bytes.size();
    }
}

TEST_F(SettingsFile, AMissingFileFailsTheLoad)
{
    Settings settings;
    EXPECT_FALSE(load_settings(settings));
}

// A program name CP932 cannot hold, typed in the settings dialog: the save fails before a byte
// is written, so the next start still reads the file as it was.
TEST_F(SettingsFile, AnUnstorableValueLeavesTheFileAsItWas)
{
    Settings settings;
    apply_default_settings(settings);
    ASSERT_TRUE(save_settings(settings));
    settings.icon_program = "paint 🎨";
    const Status saved = save_settings(settings);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.kind(), ErrorKind::other);
    EXPECT_EQ(file_bytes(), "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n");
}

// The start folder on a disk with no room left: the save reports a full disk and leaves no
// file behind, neither a half-written one nor an empty one.
TEST_F(SettingsFile, ADiskFullSaveReportsItsKindAndLeavesNoFile)
{
    fs::create_directory(dir_ / "disk");
    const auto findings = testing::in_mount_namespace([&](testing::Findings& found) {
        if (!testing::mount_tmpfs((dir_ / "disk").string(), 4096))
            return found.expect(false, "no tmpfs could be mounted");
        fs::current_path(dir_ / "disk");
        std::ofstream("filler", std::ios::binary) << std::string(4096, 'x');
        Settings settings;
        apply_default_settings(settings);
        const Status saved = save_settings(settings);
        found.expect(!saved && saved.kind() == ErrorKind::disk_full, "the save reports a full disk");
        found.expect(!fs::exists(settings_file_name), "no settings file is left");
        found.expect(std::distance(fs::directory_iterator("."), fs::directory_iterator()) == 1, "no temporary is left");
    });
    if (!findings)
        GTEST_SKIP() << "no mount namespace can be made here (it needs root)";
    EXPECT_EQ(*findings, "");
}

}  // namespace
}  // namespace pixolo
