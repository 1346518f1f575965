#include "platform/system/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    Result<TextFile> file = TextFile::open(path, TextFile::Mode::read, Operation::read_ini);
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

// The kind of the first failure of writing `lines` as a whole file, or nothing.
std::optional<ErrorKind> write_lines(const std::string& path, const std::vector<std::string>& lines)
{
    Result<TextFile> file = TextFile::open(path, TextFile::Mode::replace, Operation::save);
    if (!file)
        return file.kind();
    for (const std::string& line : lines) {
        if (Status written = file->write_line(line); !written)
            return written.kind();
    }
    if (Status closed = file->close(); !closed)
        return closed.kind();
    return std::nullopt;
}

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
}

TEST_F(TextFileTest, RefusesToWriteTextOutsideCp932)
{
    const std::string file = path("pixolo.ini");
    Result<TextFile> opened = TextFile::open(file, TextFile::Mode::replace, Operation::save);
    ASSERT_TRUE(opened);
    Status written = opened->write_line("😀");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.kind(), ErrorKind::other);
    EXPECT_TRUE(opened->close());
    EXPECT_EQ(read_bytes(file), "");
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
    EXPECT_EQ(write_lines(path("folder"), {"A"}), ErrorKind::other);
}

TEST_F(TextFileTest, ReportsDeniedAccessAsPathAccess)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores file permissions";
    const std::string unreadable = path("unreadable.ini");
    write_bytes(unreadable, "PBRUSH\r\n");
    fs::permissions(unreadable, fs::perms::none);
    EXPECT_EQ(read_lines(unreadable).failure, ErrorKind::path_access);

    const std::string read_only = path("read-only");
    fs::create_directory(read_only);
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(write_lines(read_only + "/pixolo.ini", {"A"}), ErrorKind::path_access);
}

TEST_F(TextFileTest, ReportsFullDiskAsDiskFull)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    // Whether write_line or close notices is the system's choice; it must not go unreported.
    EXPECT_EQ(write_lines("/dev/full", {"PBRUSH", "ICONEDIT"}), ErrorKind::disk_full);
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
