#include "platform/base/posix.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/sandbox.h"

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

// Only a regular file opens, and nothing in a file's place makes the open wait: a FIFO
// without a writer, a socket, a device or a folder fails at once, and says it is no file.
TEST(OpenRegularFile, OpensOnlyRegularFilesAndNeverWaits)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pixolo-open-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    std::ofstream(dir / "picture.bmp", std::ios::binary) << "BM and more";
    ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.bmp");
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (dir / "socket.bmp").string();
    socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const testing::Deadline deadline(10);
    bool not_regular = true;
    const auto file = open_regular_file((dir / "picture.bmp").string(), &not_regular);
    ASSERT_TRUE(file);
    EXPECT_FALSE(not_regular);
    EXPECT_EQ(file->status.st_size, 11);
    // A socket cannot be opened at all (ENXIO): refused, though not for its type.
    const struct {
        std::string path;
        bool opens_but_is_no_file;
    } refused_cases[] = {
        {(dir / "fifo.bmp").string(), true}, {(dir / "folder.bmp").string(), true}, {"/dev/zero", true}, {socket_path, false}};
    for (const auto& c : refused_cases) {
        SCOPED_TRACE(c.path);
        const auto refused = open_regular_file(c.path, &not_regular);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.kind(), ErrorKind::other);
        EXPECT_EQ(not_regular, c.opens_but_is_no_file);
    }
    const auto missing = open_regular_file((dir / "missing.bmp").string(), &not_regular);
    ASSERT_FALSE(missing);
    EXPECT_FALSE(not_regular);
    ::close(listening);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pixolo
