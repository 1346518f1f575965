// Deleting and copying on real directories: the copy replaces its target only when complete,
// keeps the source's time, refuses to copy a file onto itself, and a delete goes to the trash.

#include "platform/system/files.h"

#include <cerrno>
#include <cstdlib>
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

namespace pixolo::system {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_all(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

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
        std::string pattern = (fs::temp_directory_path() / "pixolo-files-XXXXXX").string();
        root = mkdtemp(pattern.data());
        dir = root / "dir";
        fs::create_directories(dir);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            saved_data_home = old;
        fs::create_directories(root / "data");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~Files() override
    {
        if (saved_data_home)
            setenv("XDG_DATA_HOME", saved_data_home->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    fs::path trash_files() const { return root / "data" / "Trash" / "files"; }

    fs::path root, dir;
    std::optional<std::string> saved_data_home;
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
        const Status copied = copy_file((dir / "source.bmp").string(), target.string());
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
        const Status copied = copy_file(d + "/x.bmp", destination);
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
        const Status copied = copy_file(c.source.string(), c.destination.string());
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
        const Status copied = copy_file(source.string(), destination.string());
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
        const Status copied = copy_file((root / "x.bmp").string(), destination.string());
        fs::permissions(dir, fs::perms::owner_all);
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.kind(), ErrorKind::path_access);
    }
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_EQ(read_all(dir / "kept.bmp"), "kept");
    EXPECT_EQ(copy_leftovers(dir), std::vector<std::string>{});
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
