#include "platform/base/posix.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace pixolo {
namespace {

TEST(ErrorKind, SystemErrorsMapToTheProgramsKinds)
{
    const struct {
        int error_number;
        ErrorKind kind;
    } cases[] = {
        {ENOMEM, ErrorKind::out_of_memory}, {ENOSPC, ErrorKind::disk_full}, {EDQUOT, ErrorKind::disk_full},
        {EROFS, ErrorKind::path_access},    {EACCES, ErrorKind::path_access}, {EPERM, ErrorKind::path_access},
        {ENOENT, ErrorKind::other},         {EISDIR, ErrorKind::other},      {EXDEV, ErrorKind::other},
        {0, ErrorKind::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error_kind(c.error_number), c.kind) << "errno " << c.error_number;
}

}  // namespace
}  // namespace pixolo
