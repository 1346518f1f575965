#include "platform/system/text_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/sandbox.h"

namespace pixolo::system {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;   // for byte strings holding NUL

struct EncodingCase {
    const char* name;
    std::string utf8;
    std::string cp932;
};

// Each pair maps both ways. The tilde, NEC and IBM rows are where CP932 parts from plain
// Shift_JIS; the path holds 表, whose second byte is 0x5C like a backslash.
const std::vector<EncodingCase> round_trips = {
    {"empty", "", ""},
    {"ascii_with_backslash_and_tilde", "C:\\WINDOWS\\PBRUSH.EXE ~", "C:\\WINDOWS\\PBRUSH.EXE ~"},
    {"half_width_katakana_and_kanji", "ﾌｧｲﾙ数", "\xcc\xa7\xb2\xd9\x90\x94"},
    {"kanji", "環境設定", "\x8a\xc2\x8b\xab\x90\xdd\x92\xe8"},
    {"mixed_message", "PIXOLO.INIﾌｧｲﾙが異常か見つかりません。",
     "PIXOLO.INI\xcc\xa7\xb2\xd9\x82\xaa\x88\xd9\x8f\xed\x82\xa9\x8c\xa9\x82\xc2\x82\xa9\x82\xe8"
     "\x82\xdc\x82\xb9\x82\xf1\x81\x42"},
    {"path_with_trail_byte_5c", "C:\\Program Files\\ﾍﾟｲﾝﾄ\\表示.exe",
     "C:\\Program Files\\\xcd\xdf\xb2\xdd\xc4\\\x95\x5c\x8e\xa6.exe"},
    {"fullwidth_tilde", "～", "\x81\x60"},
    {"nec_special_row", "①", "\x87\x40"},
    {"ibm_extension", "髙", "\xfb\xfc"},
};

TEST(Cp932, ConvertsBothWays)
{
    for (const EncodingCase& c : round_trips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_cp932(c.utf8), c.cp932);
        EXPECT_EQ(cp932_to_utf8(c.cp932), c.utf8);
    }
}

TEST(Cp932, RefusesBytesThatAreNotCp932)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"byte_80", "A\x80"},
        {"byte_a0", "\xa0"},
        {"byte_fd", "\xfd"},
        {"byte_ff", "\xff"},
        {"lead_byte_at_end", "A\x82"},
        {"trail_byte_out_of_range", "\x82\x20"},
        {"unassigned_row", "\x85\x40"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cp932_to_utf8(bytes), std::nullopt);
    }
}

TEST(Cp932, RefusesTextItCannotWrite)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"latin_accent", "café"},
        {"emoji", "😀"},
        {"invalid_utf8", "\xc3\x28"},
        {"truncated_utf8", "A\xe2\x82"},
        {"overlong_utf8", "\xc0\xaf"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(utf8_to_cp932(text), std::nullopt);
    }
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "pixolo-text-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(directory_, ignored);
    }

    std::string path(const std::string& name) const { return (directory_ / name).string(); }

    fs::path directory_;
};

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a sequential reader gets: the lines up to the end or to the first failure.
struct Reading {
    bool opened = false;
    std::vector<std::string> lines;
    std::optional<ErrorKind> failure;
};

Reading read_lines(const std::string& path)
{
    Reading reading;
    Result<TextFile> file = TextFile::open(path, Operation::read_ini);
    if (!file) {
        reading.failure = file.kind();
        return reading;
    }
    reading.opened = true;
    while (!file->at_end()) {
        Result<std::string> line = file->read_line();
        if (!line) {
            reading.failure = line.kind();
            break;
        }
        reading.lines.push_back(*line);
    }
    return reading;
}

// The kind of the failure of writing `lines` as a whole file, or nothing.
std::optional<ErrorKind> write_lines(const std::string& path, const std::vector<std::string>& lines)
{
    if (const Status written = replace_text_file(path, lines, Operation::save); !written)
        return written.kind();
    return std::nullopt;
}

using pixolo::testing::names_in;

TEST_F(TextFileTest, WritesCp932LinesEndedByCrLfOverFormerContent)
{
    const std::string file = path("pixolo.ini");
    write_bytes(file, std::string(100, 'x'));
    const std::vector<std::string> lines = {"PBRUSH", "ICONEDIT", "4000", "BMP", "2", " "};
    ASSERT_EQ(write_lines(file, lines), std::nullopt);
    EXPECT_EQ(read_bytes(file), "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n");
    EXPECT_EQ(read_lines(file).lines, lines);

    ASSERT_EQ(write_lines(file, {"ﾌｧｲﾙ数", ""}), std::nullopt);
    EXPECT_EQ(read_bytes(file), "\xcc\xa7\xb2\xd9\x90\x94\r\n\r\n");
    EXPECT_EQ(names_in(directory_), std::vector<std::string>{"pixolo.ini"});
}

// A text CP932 cannot hold, in any line, is refused before a byte is written: the file is left
// exactly as it was, or absent as it was.
TEST_F(TextFileTest, RefusesTextOutsideCp932BeforeWritingAnything)
{
    const std::string file = path("pixolo.ini");
    const std::string before = "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an existing file" : "with no file yet");
        fs::remove(file);
        if (existed)
            write_bytes(file, before);
        EXPECT_EQ(write_lines(file, {"PBRUSH", "😀 paint", "4000", "BMP", "2", " "}), ErrorKind::other);
        EXPECT_EQ(write_lines(file, {"PBRUSH", "ICONEDIT", "4000", "BMP", "2", "caf\xc3"}), ErrorKind::other);
        EXPECT_EQ(names_in(directory_), existed ? std::vector<std::string>{"pixolo.ini"} : std::vector<std::string>{});
        if (existed)
            EXPECT_EQ(read_bytes(file), before);
    }
}

TEST_F(TextFileTest, KeepsTheFilesModeAndGivesANewFileTheUmasksMode)
{
    const std::string file = path("pixolo.ini");
    write_bytes(file, "old\r\n");
    ASSERT_EQ(chmod(file.c_str(), 0604), 0);
    ASSERT_EQ(write_lines(file, {"new"}), std::nullopt);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0604));

    const mode_t old_mask = umask(027);
    const std::string fresh = path("fresh.ini");
    const auto written = write_lines(fresh, {"new"});
    umask(old_mask);
    ASSERT_EQ(written, std::nullopt);
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0640));
}

// The link stays a link and the file it leads to takes the lines, also through a chain of
// relative links and a link to a file not yet made; a loop of links fails and makes nothing.
TEST_F(TextFileTest, ASymbolicLinkKeepsItsLink)
{
    fs::create_directories(path("shared/deeper"));
    write_bytes(path("shared/deeper/real.ini"), "old\r\n");
    fs::create_symlink("deeper/real.ini", path("shared/hop.ini"));
    fs::create_symlink("shared/hop.ini", path("pixolo.ini"));
    ASSERT_EQ(write_lines(path("pixolo.ini"), {"new"}), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(path("pixolo.ini")));
    EXPECT_TRUE(fs::is_symlink(path("shared/hop.ini")));
    EXPECT_EQ(read_bytes(path("shared/deeper/real.ini")), "new\r\n");
    EXPECT_EQ(names_in(path("shared/deeper")), std::vector<std::string>{"real.ini"});

    fs::create_symlink(path("shared/later.ini"), path("dangling.ini"));
    ASSERT_EQ(write_lines(path("dangling.ini"), {"made"}), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(path("dangling.ini")));
    EXPECT_EQ(read_bytes(path("shared/later.ini")), "made\r\n");

    fs::create_symlink("loop-b.ini", path("loop-a.ini"));
    fs::create_symlink("loop-a.ini", path("loop-b.ini"));
    EXPECT_EQ(write_lines(path("loop-a.ini"), {"never"}), ErrorKind::other);
    EXPECT_TRUE(fs::is_symlink(path("loop-a.ini")));
    EXPECT_TRUE(fs::is_symlink(path("loop-b.ini")));
}

TEST_F(TextFileTest, SplitsLinesAtEveryLineEnd)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"empty_file", "", {}},
        {"crlf_then_end", "A\r\n", {"A"}},
        {"crlf", "PBRUSH\r\nICONEDIT\r\n", {"PBRUSH", "ICONEDIT"}},
        {"lone_cr", "A\rB\r", {"A", "B"}},
        {"lone_lf", "A\nB\n", {"A", "B"}},
        {"last_line_without_end", "A\r\nB", {"A", "B"}},
        {"mixed_ends", "A\r\nB\rC\nD", {"A", "B", "C", "D"}},
        {"empty_lines", "\r\n\r\n", {"", ""}},
        {"cr_before_crlf", "A\r\r\n", {"A", ""}},
        {"lf_before_cr", "A\n\rB", {"A", "", "B"}},
        {"blanks_kept", " A, B \r\n", {" A, B "}},
        {"cp932_line", "\x8a\xc2\x8b\xab\r\n4000", {"環境", "4000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        write_bytes(file, c.bytes);
        Reading reading = read_lines(file);
        EXPECT_EQ(reading.failure, std::nullopt);
        EXPECT_EQ(reading.lines, c.lines);
    }
}

// Damage is judged where a sequential reader meets it: the whole file at open, each line as it
// is read, so the lines before a damaged one still arrive.
TEST_F(TextFileTest, RefusesDamagedInputWithOther)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool refused_at_open;
        std::size_t lines_before_failure;
    };
    std::string many_lines;
    while (many_lines.size() <= 2 * 1024 * 1024)
        many_lines += "PBRUSH\r\n";
    const std::string long_line(64 * 1024, 'A');
    const std::vector<Case> cases = {
        {"file_too_large", many_lines, true, 0},
        {"binary_header", "BM\x36\x00\x00\x00\x01\x02\r\n"s, false, 0},
        {"nul_in_second_line", "PBRUSH\r\nICON\0EDIT\r\n"s, false, 1},
        {"over_long_line", long_line, false, 0},
        {"over_long_line_after_good_one", "4000\r\n" + long_line + "\r\nBMP\r\n", false, 1},
        {"lone_lead_byte", "PBRUSH\r\nA\x82", false, 1},
        {"byte_ff", "\xff\xfe\r\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        write_bytes(file, c.bytes);
        Reading reading = read_lines(file);
        EXPECT_EQ(reading.failure, ErrorKind::other);
        EXPECT_EQ(reading.opened, !c.refused_at_open);
        EXPECT_EQ(reading.lines.size(), c.lines_before_failure);
    }
}

TEST_F(TextFileTest, ReadsLongLinesWithinTheLimit)
{
    const std::string line(8 * 1024, 'A');
    const std::string file = path("long");
    write_bytes(file, line + "\r\n" + line);
    EXPECT_EQ(read_lines(file).lines, std::vector<std::string>({line, line}));
}

TEST_F(TextFileTest, RefusesWhatIsNotARegularFile)
{
    fs::create_directory(path("folder"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // A FIFO without a writer could block forever, and /dev/zero never ends.
    for (const std::string& target :
         {path("missing"), path("folder"), path("fifo"), std::string("/dev/zero")}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(read_lines(target).failure, ErrorKind::other);
    }
    EXPECT_EQ(write_lines(path("missing/pixolo.ini"), {"A"}), ErrorKind::other);
    // Nothing that is no regular file is replaced, also at the end of a link: not a folder, a
    // FIFO, or a device a settings file was linked to.
    fs::create_symlink("/dev/null", path("linked.ini"));
    for (const std::string& target : {path("folder"), path("fifo"), path("linked.ini")}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(write_lines(target, {"A"}), ErrorKind::other);
    }
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(names_in(directory_), (std::vector<std::string>{"fifo", "folder", "linked.ini"}));
}

// Root passes every permission, so root reads as another user in a child of its own.
TEST_F(TextFileTest, ReportsDeniedAccessAsPathAccess)
{
    const std::string unreadable = path("unreadable.ini");
    write_bytes(unreadable, "PBRUSH\r\n");
    fs::permissions(unreadable, fs::perms::none);
    if (geteuid() != 0) {
        EXPECT_EQ(read_lines(unreadable).failure, ErrorKind::path_access);
        return;
    }
    fs::permissions(directory_, fs::perms(0755));
    const auto findings = pixolo::testing::in_mount_namespace([&](pixolo::testing::Findings& found) {
        found.expect(pixolo::testing::become_other_user(), "becoming the other user");
        found.expect(read_lines(unreadable).failure == ErrorKind::path_access, "an unreadable file is path access");
    });
    if (!findings)
        GTEST_SKIP() << "root, and no child of its own can be made here";
    EXPECT_EQ(*findings, "");
}

// A disk that fills up while the lines are written: a tmpfs of 64 KiB holding a file of 60 KiB
// leaves no room for a second copy of it. The old file stays whole and nothing new stays.
TEST_F(TextFileTest, ReportsFullDiskAsDiskFullAndLeavesTheFileAsItWas)
{
    const std::string disk = path("disk");
    fs::create_directory(disk);
    const auto findings = pixolo::testing::in_mount_namespace([&](pixolo::testing::Findings& found) {
        if (!pixolo::testing::mount_tmpfs(disk, 64 * 1024))
            return found.expect(false, "no tmpfs could be mounted");
        const std::string file = disk + "/pixolo.ini";
        const std::string before(60 * 1024, 'x');
        write_bytes(file, before);
        const std::vector<std::string> lines(20, std::string(1000, 'y'));
        found.expect(write_lines(file, lines) == ErrorKind::disk_full, "a full disk is reported as disk full");
        found.expect(read_bytes(file) == before, "the old file is untouched");
        found.expect(names_in(disk) == std::vector<std::string>{"pixolo.ini"}, "no temporary is left");
        fs::remove(file);
        write_bytes(disk + "/filler", std::string(64 * 1024, 'z'));
        found.expect(write_lines(file, {"PBRUSH"}) == ErrorKind::disk_full, "a full disk with no file yet");
        found.expect(!fs::exists(file), "no empty file is left where there was none");
    });
    if (!findings)
        GTEST_SKIP() << "no mount namespace can be made here (it needs root)";
    EXPECT_EQ(*findings, "");
}

// A folder the user may not write to, holding a file he may not write either: the temporary
// cannot be made there and the file cannot be written over, so nothing changes. Root passes
// every permission, so a read-only mount stands in for both when root runs.
TEST_F(TextFileTest, AFolderThatCannotBeWrittenLeavesTheFileAsItWas)
{
    const std::string folder = path("protected");
    fs::create_directory(folder);
    const std::string file = folder + "/pixolo.ini";
    write_bytes(file, "old\r\n");
    std::optional<ErrorKind> failure;
    if (geteuid() == 0) {
        const auto findings = pixolo::testing::in_mount_namespace([&](pixolo::testing::Findings& found) {
            found.expect(pixolo::testing::make_read_only(folder), "the read-only view could be made");
            found.expect(write_lines(file, {"new"}) == ErrorKind::path_access, "a read-only folder is path access");
        });
        if (!findings)
            GTEST_SKIP() << "running as root, and no read-only mount can be made here";
        EXPECT_EQ(*findings, "");
    } else {
        fs::permissions(file, fs::perms::owner_read);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        failure = write_lines(file, {"new"});
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(failure, ErrorKind::path_access);
    }
    EXPECT_EQ(read_bytes(file), "old\r\n");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"pixolo.ini"});
}

ino_t inode_of(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Sets a file's modification time `minutes` into the past, as if nothing had written to it since.
void age(const std::string& path, int minutes)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - minutes * 60, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

using pixolo::testing::as_bound_user;

// A file made read-only is the user's word that it stays as it is, though the folder would let
// a rename replace it; a file he may write in a folder that takes no new name is written over
// where it stands, with its mode, and a text that cannot be written still changes nothing.
TEST_F(TextFileTest, AReadOnlyFileIsRefusedAndAWritableOneInAReadOnlyFolderWrittenInPlace)
{
    const std::string before = "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
    const std::string open_folder = path("open"), closed_folder = path("closed");
    fs::create_directory(open_folder);
    fs::create_directory(closed_folder);
    const std::string read_only = open_folder + "/pixolo.ini", writable = closed_folder + "/pixolo.ini";
    write_bytes(read_only, before);
    write_bytes(writable, before);
    fs::permissions(directory_, fs::perms(0755));
    fs::permissions(open_folder, fs::perms(0777));
    fs::permissions(read_only, fs::perms(0444));
    fs::permissions(writable, fs::perms(0666));
    fs::permissions(closed_folder, fs::perms(0555));
    const ino_t writable_inode = inode_of(writable);
    const auto findings = as_bound_user([&](pixolo::testing::Findings& found) {
        found.expect(write_lines(read_only, {"new"}) == ErrorKind::path_access, "a read-only file is path access");
        found.expect(read_bytes(read_only) == before, "the read-only file is unchanged");
        found.expect(names_in(open_folder) == std::vector<std::string>{"pixolo.ini"}, "no temporary beside it");

        found.expect(write_lines(writable, {"PBRUSH", "😀", "4000"}) == ErrorKind::other, "a line CP932 cannot hold");
        found.expect(read_bytes(writable) == before, "the refused text changed nothing");
        found.expect(write_lines(writable, {"ﾌｧｲﾙ数", "2"}) == std::nullopt, "the writable file is saved");
        found.expect(read_bytes(writable) == "\xcc\xa7\xb2\xd9\x90\x94\r\n2\r\n", "the new lines, and no more");
    });
    if (!findings)
        GTEST_SKIP() << "root, and no child of its own can be made here";
    EXPECT_EQ(*findings, "");
    EXPECT_EQ(fs::status(read_only).permissions(), fs::perms(0444));
    EXPECT_EQ(fs::status(writable).permissions(), fs::perms(0666));
    EXPECT_EQ(inode_of(writable), writable_inode);
    EXPECT_EQ(names_in(closed_folder), std::vector<std::string>{"pixolo.ini"});
}

// Written in place on a full disk, the room is missing before a byte is written: the save
// fails as disk full with the file as it was. The tmpfs's top is the folder no one but root
// may write to.
TEST_F(TextFileTest, AFullDiskFailsAnInPlaceSaveBeforeItChangesTheFile)
{
    const std::string disk = path("disk");
    fs::create_directory(disk);
    fs::permissions(directory_, fs::perms(0755));
    const auto findings = pixolo::testing::in_mount_namespace([&](pixolo::testing::Findings& found) {
        if (!pixolo::testing::mount_tmpfs(disk, 64 * 1024, 0555))
            return found.expect(false, "no tmpfs could be mounted");
        const std::string file = disk + "/pixolo.ini";
        const std::string before(4 * 1024, 'x');
        write_bytes(file, before);
        fs::permissions(file, fs::perms(0666));
        write_bytes(disk + "/filler", std::string(60 * 1024, 'z'));
        found.expect(pixolo::testing::become_other_user(), "becoming the other user");
        const std::vector<std::string> lines(20, std::string(1000, 'y'));
        found.expect(write_lines(file, lines) == ErrorKind::disk_full, "a full disk is reported as disk full");
        found.expect(read_bytes(file) == before, "the file is untouched");
    });
    if (!findings)
        GTEST_SKIP() << "no mount namespace can be made here (it needs root)";
    EXPECT_EQ(*findings, "");
}

// A save that was killed between making its temporary and renaming it leaves the temporary;
// the next save into that folder removes those of this user's that are old enough not to
// belong to a save still running, and nothing else.
TEST_F(TextFileTest, ASaveSweepsTheStaleTemporariesOfSavesThatDied)
{
    const struct {
        std::string name;
        int minutes_untouched;
        bool swept;
    } files[] = {
        {".pixolo.ini-Ab3xZ9", 31, true},
        {".pixolo.ini-Ab3xZ8", 1, false},     // a save may still be writing to it
        {".pixolo.ini-Ab3xZ", 90, false},     // not the six letters a save puts there
        {".pixolo.ini-Ab3xZ77", 90, false},
        {".other.ini-Ab3xZ7", 90, false},     // another file's
        {"pixolo.ini-Ab3xZ7", 90, false},
    };
    for (const auto& f : files) {
        write_bytes(path(f.name), "old");
        age(path(f.name), f.minutes_untouched);
    }
    if (geteuid() == 0) {
        write_bytes(path(".pixolo.ini-Others"), "another user's");
        ASSERT_EQ(chown(path(".pixolo.ini-Others").c_str(), pixolo::testing::other_user, pixolo::testing::other_group), 0);
        age(path(".pixolo.ini-Others"), 90);
    }
    ASSERT_EQ(write_lines(path("pixolo.ini"), {"new"}), std::nullopt);
    for (const auto& f : files)
        EXPECT_EQ(fs::exists(path(f.name)), !f.swept) << f.name;
    if (geteuid() == 0)
        EXPECT_TRUE(fs::exists(path(".pixolo.ini-Others")));
}

// Fails every call of one operation, and is installed only while it lives.
class FailingOperation : public FaultInjector {
public:
    FailingOperation(Operation op, ErrorKind kind) : op_(op), kind_(kind) { set_fault_injector(this); }
    ~FailingOperation() override { set_fault_injector(nullptr); }

    std::optional<ErrorKind> next_failure(Operation op) override
    {
        if (op != op_)
            return std::nullopt;
        return kind_;
    }

private:
    Operation op_;
    ErrorKind kind_;
};

TEST_F(TextFileTest, InjectedFailuresLeaveTheDiskAlone)
{
    const std::string file = path("pixolo.ini");
    write_bytes(file, "PBRUSH\r\n");
    for (ErrorKind kind : {ErrorKind::out_of_memory, ErrorKind::disk_full, ErrorKind::path_access,
                           ErrorKind::other}) {
        SCOPED_TRACE(static_cast<int>(kind));
        {
            FailingOperation failing(Operation::save, kind);
            EXPECT_EQ(write_lines(file, {"ICONEDIT"}), kind);
            // Not truncated, and reading is a different operation.
            EXPECT_EQ(read_lines(file).lines, std::vector<std::string>({"PBRUSH"}));
        }
        FailingOperation failing(Operation::read_ini, kind);
        EXPECT_EQ(read_lines(file).failure, kind);
    }
}

}  // namespace
}  // namespace pixolo::system
