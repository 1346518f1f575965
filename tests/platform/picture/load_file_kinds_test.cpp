// What a picture load makes of a name that is no picture file any more: a FIFO, a folder or a
// device in its place is refused at once, never waited on or read.

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/picture/load.h"
#include "support/sandbox.h"

namespace pixolo {
namespace {

namespace fs = std::filesystem;

TEST(LoadFileKinds, WhatIsNoRegularFileIsRefusedAtOnce)
{
    std::string pattern = (fs::temp_directory_path() / "pixolo-load-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    ASSERT_EQ(mkfifo((dir / "A.BMP").c_str(), 0600), 0);
    fs::create_directory(dir / "B.BMP");
    const testing::Deadline deadline(10);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(dir / "A.BMP").string(), "not_a_regular_file"},
        {(dir / "B.BMP").string(), "not_a_regular_file"},
        {"/dev/zero", "not_a_regular_file"},
        {(dir / "C.BMP").string(), "cannot_open_file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto picture = read_picture(c.path);
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.failure().reason, c.reason);
        EXPECT_EQ(picture.failure().kind(), ErrorKind::other);
        const Result<Picture> loaded = load_picture(c.path);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.kind(), ErrorKind::other);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pixolo
