#include "program/settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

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

TEST_F(SettingsFile, ADiskFullWriteReportsItsKind)
{
    fs::create_symlink("/dev/full", settings_file_name);
    Settings settings;
    apply_default_settings(settings);
    const Status saved = save_settings(settings);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.kind(), ErrorKind::disk_full);
}

}  // namespace
}  // namespace pixolo
