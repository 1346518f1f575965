// Deleting and copying on real directories: the copy replaces its target only when complete,
// keeps the source's time, refuses to copy a file onto itself, and a delete goes to the trash.

#include "platform/system/files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/headless/headless_desktop.h"
#include "support/files.h"
#include "support/sandbox.h"

namespace pixolo::system {
namespace {

namespace fs = std::filesystem;

using pixolo::testing::read_all;
using pixolo::testing::write_all;

std::string random_bytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// The temporary files a copy writes before it renames them over the target.
std::vector<std::string> copy_leftovers(const fs::path& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(".pixolo-copy-"))
            found.push_back(entry.path().filename().string());
    return found;
}

// A temporary directory of its own for each test, with the desktop's trash inside it, so
// that the trash of whoever runs the tests is never touched.
class Files : public ::testing::Test {
protected:
    Files()
    {
        fs::create_directories(dir);
        fs::create_directories(root / "data");
    }
    ~Files() override
    {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    fs::path trash_files() const { return root / "data" / "Trash" / "files"; }

    fs::path root = pixolo::testing::make_temporary_folder("pixolo-files");
    fs::path dir = root / "dir";
    pixolo::testing::ScopedVariable data_home{"XDG_DATA_HOME", (root / "data").string()};
};

TEST_F(Files, CopyFailingHalfWayLeavesTheDestinationAsItWas)
{
    // Blocks are 1 MiB: the third block of a 5 MiB source fails.
    const std::string source_content = random_bytes(5 << 20, 1);
    write_all(dir / "source.bmp", source_content);
    const struct {
        const char* what;
        std::optional<std::string> old_target;  // nothing: no file at the destination
        ErrorKind kind;
    } cases[] = {
        {"a disk that fills up, over an existing file", "the old picture", ErrorKind::disk_full},
        {"out of memory, over an existing file", "the old picture", ErrorKind::out_of_memory},
        {"a disk that fills up, no file there before", std::nullopt, ErrorKind::disk_full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir / "target.bmp";
        fs::remove(target);
        if (c.old_target)
            write_all(target, *c.old_target);
        HeadlessDesktop desktop;
        desktop.fail(Operation::copy_write, c.kind, 1, 2);
        const auto copied = copy_file((dir / "source.bmp").string(), target.string());
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.kind(), c.kind);
        if (c.old_target)
            EXPECT_EQ(read_all(target), *c.old_target);
        else
            EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});
        EXPECT_EQ(read_all(dir / "source.bmp"), source_content);
    }
}

TEST_F(Files, CopyReplacesTheDestinationWithTheWholeSource)
{
    const std::string content = random_bytes((3 << 20) + 17, 2);
    write_all(dir / "source.bmp", content);
    write_all(dir / "target.bmp", "an older, other file");
    ASSERT_TRUE(copy_file((dir / "source.bmp").string(), (dir / "target.bmp").string()));
    EXPECT_EQ(read_all(dir / "target.bmp"), content);
    EXPECT_EQ(read_all(dir / "source.bmp"), content);
    EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});

    write_all(dir / "empty.bmp", "");
    ASSERT_TRUE(copy_file((dir / "empty.bmp").string(), (dir / "target.bmp").string()));
    EXPECT_EQ(read_all(dir / "target.bmp"), "");
}

TEST_F(Files, CopyKeepsTheModificationTimeAndMode)
{
    const fs::path source = dir / "old.bmp";
    write_all(source, "a picture from long ago");
    const struct timespec times[2] = {{1000000000, 250}, {978307200, 123456789}};  // 2001-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);
    fs::create_directories(root / "other");
    const fs::path target = root / "other" / "copy.bmp";
    ASSERT_TRUE(copy_file(source.string(), target.string()));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 978307200);
    EXPECT_EQ(info.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(read_all(target), "a picture from long ago");
}

TEST_F(Files, CopyOntoTheSourceItselfIsRefusedWhateverThePathSpelling)
{
    const std::string content = random_bytes(100000, 3);
    write_all(dir / "x.bmp", content);
    fs::create_symlink(dir / "x.bmp", dir / "link.bmp");
    fs::create_directory_symlink(dir, root / "alias");
    const std::string d = dir.string();
    const std::string spellings[] = {
        d + "/x.bmp", d + "/./x.bmp", d + "//x.bmp", d + "/../dir/x.bmp",
        d + "/link.bmp", (root / "alias" / "x.bmp").string(),
    };
    for (const auto& destination : spellings) {
        SCOPED_TRACE(destination);
        const auto copied = copy_file(d + "/x.bmp", destination);
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.kind(), ErrorKind::other);
        EXPECT_EQ(read_all(dir / "x.bmp"), content);
        EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
        EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});
    }
}

TEST_F(Files, CopyFailuresThatLeaveNothingBehind)
{
    write_all(dir / "x.bmp", "picture");
    fs::create_directory(dir / "folder.bmp");
    const struct {
        const char* what;
        fs::path source, destination;
    } cases[] = {
        {"a missing source", dir / "missing.bmp", dir / "new.bmp"},
        {"a directory as the source", dir / "folder.bmp", dir / "new.bmp"},
        {"a destination directory that does not exist", dir / "x.bmp", dir / "nowhere" / "new.bmp"},
        {"a directory in the destination's place", dir / "x.bmp", dir / "folder.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto copied = copy_file(c.source.string(), c.destination.string());
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.kind(), ErrorKind::other);
        EXPECT_FALSE(fs::exists(dir / "new.bmp"));
        EXPECT_TRUE(fs::is_directory(dir / "folder.bmp"));
        EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});
    }
}

// Runs the copy in a child process that sees `directory` read-only, through a bind mount in
// a mount namespace of its own that ends with the child. The copy's failure kind as a number,
// 0 for success, or nothing when this system allows no such mount.
std::optional<int> copy_in_read_only_view(const fs::path& directory, const fs::path& source,
                                          const fs::path& destination)
{
    constexpr int no_mount = 200;
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        const char* d = directory.c_str();
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(d, d, nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, d, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _exit(no_mount);
        const auto copied = copy_file(source.string(), destination.string());
        _exit(copied ? 0 : static_cast<int>(copied.kind()));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == no_mount)
        return std::nullopt;
    return WEXITSTATUS(status);
}

TEST_F(Files, CopyIntoAReadOnlyDirectoryIsAPathAccessFailure)
{
    write_all(root / "x.bmp", "picture");
    write_all(dir / "kept.bmp", "kept");
    const fs::path destination = dir / "new.bmp";
    if (geteuid() == 0) {
        // Permissions do not stop root; a read-only mount does.
        const auto kind = copy_in_read_only_view(dir, root / "x.bmp", destination);
        if (!kind)
            GTEST_SKIP() << "running as root, and no read-only bind mount can be made here";
        EXPECT_EQ(*kind, static_cast<int>(ErrorKind::path_access));
    } else {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        const auto copied = copy_file((root / "x.bmp").string(), destination.string());
        fs::permissions(dir, fs::perms::owner_all);
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.kind(), ErrorKind::path_access);
    }
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_EQ(read_all(dir / "kept.bmp"), "kept");
    EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});
}

// A source that turned into something else after it was listed: the copy fails at once with
// the copy's error, never waiting for a FIFO's writer, and leaves nothing behind.
TEST_F(Files, CopyOfWhatIsNoLongerARegularFileFailsAtOnce)
{
    ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    const pixolo::testing::Deadline deadline(10);
    for (const std::string& source : {(dir / "fifo.bmp").string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(source);
        const auto copied = copy_file(source, (dir / "copy.bmp").string());
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.kind(), ErrorKind::other);
        EXPECT_FALSE(fs::exists(dir / "copy.bmp"));
        EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});
    }
}

// Sets a file's modification time `minutes` into the past, as if nothing had written to it since.
void age(const fs::path& path, int minutes, int flags = 0)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - minutes * 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, flags), 0) << path;
}

TEST_F(Files, TheSweepRemovesOnlyStaleTemporariesOfOurOwnCopies)
{
    const struct {
        std::string name;
        int minutes_untouched;
        bool swept;
    } files[] = {
        {".pixolo-copy-Ab3xZ9", 31, true},
        {".pixolo-copy-Ab3xZ8", 29, false},     // a copy may still be writing to it
        {".pixolo-copy-Ab3xZ", 90, false},      // not the six letters mkostemp puts there
        {".pixolo-copy-Ab3xZ77", 90, false},
        {".pixolo-copy-Ab_xZ7", 90, false},
        {"pixolo-copy-Ab3xZ7", 90, false},
        {".pixolo-copy-Ab3xZ7.bmp", 90, false},
        {"PICTURE.BMP", 90, false},
    };
    for (const auto& f : files) {
        write_all(dir / f.name, "bytes");
        age(dir / f.name, f.minutes_untouched);
    }
    // What is no regular file of ours is not ours to remove, whatever its name and age.
    fs::create_directory(dir / ".pixolo-copy-Folder");
    age(dir / ".pixolo-copy-Folder", 90);
    write_all(root / "elsewhere.bmp", "not in this folder");
    age(root / "elsewhere.bmp", 90);
    fs::create_symlink(root / "elsewhere.bmp", dir / ".pixolo-copy-LinkTo");
    age(dir / ".pixolo-copy-LinkTo", 90, AT_SYMLINK_NOFOLLOW);
    if (geteuid() == 0) {
        write_all(dir / ".pixolo-copy-Others", "another user's");
        ASSERT_EQ(chown((dir / ".pixolo-copy-Others").c_str(), pixolo::testing::other_user, pixolo::testing::other_group), 0);
        age(dir / ".pixolo-copy-Others", 90);
    }

    sweep_stale_copies(dir.string(), std::time(nullptr));
    for (const auto& f : files)
        EXPECT_EQ(fs::exists(dir / f.name), !f.swept) << f.name;
    EXPECT_TRUE(fs::is_directory(dir / ".pixolo-copy-Folder"));
    EXPECT_TRUE(fs::is_symlink(dir / ".pixolo-copy-LinkTo"));
    EXPECT_EQ(read_all(root / "elsewhere.bmp"), "not in this folder");
    if (geteuid() == 0) {
        EXPECT_TRUE(fs::exists(dir / ".pixolo-copy-Others"));
    }

    // Half an hour on, the one a copy might still have been writing to is stale too.
    sweep_stale_copies(dir.string(), std::time(nullptr) + 2 * 60);
    EXPECT_FALSE(fs::exists(dir / ".pixolo-copy-Ab3xZ8"));
}

// Counts the blocks a copy writes and does something at one of them: makes the copy in a
// child process die there, or wait there until it is let go.
class AtBlock : public FaultInjector {
public:
    AtBlock(int block, std::function<void()> act) : block_(block), act_(std::move(act)) { set_fault_injector(this); }
    ~AtBlock() override { set_fault_injector(nullptr); }
    std::optional<ErrorKind> next_failure(Operation op) override
    {
        if (op == Operation::copy_write && ++written_ == block_)
            act_();
        return std::nullopt;
    }

private:
    int block_, written_ = 0;
    std::function<void()> act_;
};

// A copy killed half-way (power gone, SIGKILL) leaves its temporary. The next copy into that
// folder keeps it while it might still belong to a running copy, and removes it once stale.
TEST_F(Files, ACopyKilledHalfWayLeavesATemporaryThatALaterCopySweeps)
{
    const std::string content = random_bytes(5 << 20, 5);
    write_all(root / "big.bmp", content);
    write_all(root / "small.bmp", "small");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtBlock dies(3, [] { raise(SIGKILL); });
        copy_file((root / "big.bmp").string(), (dir / "big.bmp").string());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = copy_leftovers(dir);
    ASSERT_EQ(left.size(), 1u) << "the killed copy leaves its temporary";
    EXPECT_FALSE(fs::exists(dir / "big.bmp"));

    ASSERT_TRUE(copy_file((root / "small.bmp").string(), (dir / "small.bmp").string()));
    EXPECT_EQ(copy_leftovers(dir), left) << "a temporary written a moment ago may be a live copy's";

    age(dir / left[0], 31);
    ASSERT_TRUE(copy_file((root / "small.bmp").string(), (dir / "again.bmp").string()));
    EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{}) << "a stale temporary is swept";
    EXPECT_EQ(read_all(dir / "again.bmp"), "small");
}

// Another instance's copy under way: its temporary survives a sweep, and that copy completes.
TEST_F(Files, ACopyUnderWayInAnotherProcessIsNotSwept)
{
    const std::string content = random_bytes(5 << 20, 6);
    write_all(root / "big.bmp", content);
    write_all(root / "small.bmp", "small");
    int paused[2], resume[2];
    ASSERT_EQ(pipe(paused), 0);
    ASSERT_EQ(pipe(resume), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the parent's ends keep the child waiting, so a parent that fails lets it go.
        ::close(paused[0]);
        ::close(resume[1]);
        AtBlock waits(3, [&] {
            char byte = 0;
            (void)!::write(paused[1], &byte, 1);
            (void)!::read(resume[0], &byte, 1);
        });
        _exit(copy_file((root / "big.bmp").string(), (dir / "big.bmp").string()) ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(::read(paused[0], &byte, 1), 1);
    ASSERT_EQ(copy_leftovers(dir).size(), 1u);
    ASSERT_TRUE(copy_file((root / "small.bmp").string(), (dir / "small.bmp").string()));
    EXPECT_EQ(copy_leftovers(dir).size(), 1u) << "the live copy's temporary is kept";
    ASSERT_EQ(::write(resume[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy completes";
    EXPECT_EQ(read_all(dir / "big.bmp"), content);
    EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});
    for (int end : {paused[0], paused[1], resume[0], resume[1]})
        ::close(end);
}

TEST_F(Files, DeleteMovesTheFileToTheTrash)
{
    const std::string content = random_bytes(5000, 4);
    write_all(dir / "gone.bmp", content);
    ASSERT_TRUE(delete_file((dir / "gone.bmp").string()));
    EXPECT_FALSE(fs::exists(dir / "gone.bmp"));
    EXPECT_EQ(read_all(trash_files() / "gone.bmp"), content);
    const std::string info = read_all(root / "data" / "Trash" / "info" / "gone.bmp.trashinfo");
    EXPECT_NE(info.find("Path=" + (dir / "gone.bmp").string()), std::string::npos) << info;
}

TEST_F(Files, DeletingTwoFilesOfOneNameKeepsBothInTheTrash)
{
    fs::create_directories(root / "other");
    write_all(dir / "same.bmp", "first");
    write_all(root / "other" / "same.bmp", "second");
    ASSERT_TRUE(delete_file((dir / "same.bmp").string()));
    ASSERT_TRUE(delete_file((root / "other" / "same.bmp").string()));
    std::multiset<std::string> contents;
    for (const auto& entry : fs::directory_iterator(trash_files()))
        contents.insert(read_all(entry.path()));
    EXPECT_EQ(contents, (std::multiset<std::string>{"first", "second"}));
}

TEST_F(Files, DeleteOfAFileNamedInNoUtf8TrashesThatFileAndNoOther)
{
    // Latin-1, as an old disk may hold it; beside it the name it would become if its bytes
    // were read as UTF-8 and written back.
    const std::string name = "caf\xE9.bmp";
    const std::string lookalike = "caf\xEF\xBF\xBD.bmp";
    write_all(dir / name, "latin");
    write_all(dir / lookalike, "other");
    ASSERT_TRUE(delete_file((dir / name).string()));
    EXPECT_FALSE(fs::exists(dir / name));
    EXPECT_EQ(read_all(dir / lookalike), "other");
    EXPECT_EQ(read_all(trash_files() / name), "latin");
    const std::string info = read_all(root / "data" / "Trash" / "info" / (name + ".trashinfo"));
    EXPECT_NE(info.find("Path=" + dir.string() + "/caf%E9.bmp\n"), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;

    // A second file of that name keeps the first one in the trash.
    write_all(dir / name, "again");
    ASSERT_TRUE(delete_file((dir / name).string()));
    std::multiset<std::string> contents;
    for (const auto& entry : fs::directory_iterator(trash_files()))
        contents.insert(read_all(entry.path()));
    EXPECT_EQ(contents, (std::multiset<std::string>{"latin", "again"}));
}

TEST_F(Files, DeleteFailsForWhatIsNoFile)
{
    fs::create_directory(dir / "folder.bmp");
    for (const fs::path& path : {dir / "missing.bmp", dir / "folder.bmp"}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(delete_file(path.string()));
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.bmp"));
}

}  // namespace
}  // namespace pixolo::system
