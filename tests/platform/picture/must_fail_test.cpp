// The files of fuzz/must-fail (see its README) are refused as the program loads a file, by its
// content: one that shows as a picture is a fault, of the decoder or of the file's place.

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/picture/load.h"

namespace pixolo {
namespace {

TEST(MustFail, EveryFileIsRefused)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PIXOLO_MUST_FAIL_DIR)) {
        if (entry.path().filename() == "README.md")
            continue;
        ++files;
        const auto picture = read_picture(entry.path().string());
        EXPECT_FALSE(picture) << entry.path().filename() << " shows, at " << picture->natural_width() << " by "
                              << picture->natural_height() << " twips";
    }
    if (files == 0)
        GTEST_SKIP() << "no file must fail yet";
}

}  // namespace
}  // namespace pixolo
