// The trash on real file systems: every name, however odd its bytes, goes to the trash of its
// own file system with a record that restores it exactly; a tmpfs stands in for a second disk,
// another user for a shared one; and where no trash can be had the file goes for good without
// a folder made anywhere else.

#include "platform/system/trash.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <unistd.h>

#include "platform/system/files.h"
#include "support/files.h"
#include "support/sandbox.h"

namespace pixolo::system {
namespace {

namespace fs = std::filesystem;
using pixolo::testing::Findings;
using pixolo::testing::names_in;
using pixolo::testing::read_all;
using pixolo::testing::write_all;

// Names a trash must keep byte for byte: blanks, quotes, a line end, a percent sign that is
// no escape, bytes that are no UTF-8, and a name near the longest a file system allows.
const std::vector<std::string> awkward_names = {
    "plain.bmp",
    " two  blanks .bmp",
    "quote\"and'apostrophe.bmp",
    "new\nline.bmp",
    "per%41cent.bmp",
    "caf\xE9 latin.bmp",
    std::string(240, 'a') + ".bmp",
};

std::string percent_decoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// What a trash browser reads from a record: the path the file came from, relative ones taken
// from the top of the trash's file system. Nothing when the record is not well formed.
std::optional<fs::path> recorded_origin(const std::string& record, const fs::path& top)
{
    static const std::regex form("\\[Trash Info\\]\nPath=([^\n]+)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    std::smatch match;
    if (!std::regex_match(record, match, form))
        return std::nullopt;
    const std::string path = percent_decoded(match[1].str());
    return path.starts_with('/') ? fs::path(path) : top / path;
}

// Puts every file of the trash back where its record says it came from, and drops the record,
// as a trash browser does.
void restore_all(const fs::path& trash, const fs::path& top, Findings& found)
{
    for (const std::string& entry : names_in(trash / "files")) {
        const fs::path record = trash / "info" / (entry + ".trashinfo");
        const auto origin = recorded_origin(read_all(record), top);
        found.expect(origin.has_value(), "a well-formed record for " + entry);
        if (origin && ::rename((trash / "files" / entry).c_str(), origin->c_str()) == 0)
            fs::remove(record);
    }
    found.expect(names_in(trash / "files").empty() && names_in(trash / "info").empty(), "everything is restored");
}

// Deletes each awkward name from `folder`, checks that it went to `trash`, restores them all
// from their records, and checks that each is back whole under its own name.
void trash_and_restore(const fs::path& folder, const fs::path& trash, const fs::path& top, Findings& found)
{
    for (const std::string& name : awkward_names)
        write_all(folder / name, "content of " + name);
    for (const std::string& name : awkward_names) {
        found.expect(bool(delete_file((folder / name).string())), "deleting " + name);
        found.expect(!fs::exists(folder / name), name + " left its folder");
    }
    found.expect(names_in(folder).empty(), "nothing is made in the picture folder");
    found.expect(names_in(trash / "files").size() == awkward_names.size(), "every file is in " + trash.string());
    found.expect(names_in(trash / "info").size() == awkward_names.size(), "every record is in " + trash.string());
    restore_all(trash, top, found);
    for (const std::string& name : awkward_names)
        found.expect(read_all(folder / name) == "content of " + name, name + " is back whole");
}

class Trash : public ::testing::Test {
protected:
    Trash()
    {
        fs::create_directories(root / "pics");
        fs::create_directories(root / "data");
        fs::create_directories(root / "second");
        // Another user must be able to reach the folders inside.
        fs::permissions(root, fs::perms(0755));
    }
    ~Trash() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root = pixolo::testing::make_temporary_folder("pixolo-trash");
    pixolo::testing::ScopedVariable data_home{"XDG_DATA_HOME", (root / "data").string()};
};

TEST_F(Trash, EveryNameOnTheHomeFileSystemGoesToTheHomeTrashAndComesBack)
{
    Findings found;
    trash_and_restore(root / "pics", root / "data" / "Trash", "/", found);
    EXPECT_EQ(found.text(), "");
}

TEST_F(Trash, ATrashedFileNeverReplacesOneAlreadyThere)
{
    // Another program's leftover in files/ without a record, and a record without its file.
    const fs::path trash = root / "data" / "Trash";
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    write_all(trash / "files" / "same.bmp", "left there before");
    write_all(trash / "info" / "same.bmp.2.trashinfo", "a record of its own");
    write_all(root / "pics" / "same.bmp", "deleted now");
    ASSERT_TRUE(delete_file((root / "pics" / "same.bmp").string()));
    EXPECT_EQ(read_all(trash / "files" / "same.bmp"), "left there before");
    EXPECT_EQ(read_all(trash / "info" / "same.bmp.2.trashinfo"), "a record of its own");
    EXPECT_EQ(read_all(trash / "files" / "same.bmp.3"), "deleted now");
    EXPECT_TRUE(fs::exists(trash / "info" / "same.bmp.3.trashinfo"));
}

// A second file system: its own trash at its top, .Trash-UID, recording paths from that top,
// with the home trash set (the usual case) and with no home at all.
TEST_F(Trash, ATmpfsKeepsItsOwnTrashAtItsTop)
{
    const fs::path second = root / "second";
    const auto findings = pixolo::testing::in_mount_namespace([&](Findings& found) {
        if (!pixolo::testing::mount_tmpfs(second.string(), 8 << 20))
            return found.expect(false, "no tmpfs could be mounted");
        fs::create_directory(second / "pics");
        fs::current_path(second / "pics");
        const fs::path trash = second / (".Trash-" + std::to_string(geteuid()));
        trash_and_restore(second / "pics", trash, second, found);
        found.expect((fs::status(trash).permissions() & fs::perms::all) == fs::perms::owner_all, "the trash is the user's alone");
        found.expect(!fs::exists(root / "data" / "Trash"), "the home trash is not touched");

        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        trash_and_restore(second / "pics", trash, second, found);
        found.expect(names_in(second) == std::vector<std::string>{trash.filename().string(), "pics"}, "nothing else at the top");
    });
    if (!findings)
        GTEST_SKIP() << "no mount namespace can be made here (it needs root)";
    EXPECT_EQ(*findings, "");
}

// The administrator's shared .Trash at a file system's top, as another user meets it: used
// only when it is a real directory with the sticky bit; otherwise the user's own .Trash-UID.
TEST_F(Trash, ASharedTrashIsUsedOnlyWhenStickyAndNoLink)
{
    const fs::path second = root / "second";
    const std::string user = std::to_string(pixolo::testing::other_user);
    const struct {
        const char* what;
        void (*make)(const fs::path& top);
        std::string trash;  // relative to the top
    } cases[] = {
        {"sticky", [](const fs::path& top) { fs::create_directory(top / ".Trash"); fs::permissions(top / ".Trash", fs::perms(01777)); },
         ".Trash/" + user},
        {"not sticky", [](const fs::path& top) { fs::create_directory(top / ".Trash"); fs::permissions(top / ".Trash", fs::perms(0777)); },
         ".Trash-" + user},
        {"a link to a sticky folder",
         [](const fs::path& top) {
             fs::create_directory(top / "elsewhere");
             fs::permissions(top / "elsewhere", fs::perms(01777));
             fs::create_directory_symlink("elsewhere", top / ".Trash");
         },
         ".Trash-" + user},
        {"a file", [](const fs::path& top) { write_all(top / ".Trash", ""); }, ".Trash-" + user},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto findings = pixolo::testing::in_mount_namespace([&](Findings& found) {
            if (!pixolo::testing::mount_tmpfs(second.string(), 8 << 20, 01777))
                return found.expect(false, "no tmpfs could be mounted");
            c.make(second);
            fs::create_directory(second / "pics");
            found.expect(chown((second / "pics").c_str(), pixolo::testing::other_user, pixolo::testing::other_group) == 0, "pics for the other user");
            found.expect(pixolo::testing::become_other_user(), "becoming the other user");
            trash_and_restore(second / "pics", second / c.trash, second, found);
            if (fs::exists(second / "elsewhere"))
                found.expect(names_in(second / "elsewhere").empty(), "a linked .Trash is never written to");
        });
        if (!findings)
            GTEST_SKIP() << "no mount namespace can be made here (it needs root)";
        EXPECT_EQ(*findings, "");
    }
}

// Where no trash can be had the file is deleted for good, as a delete always did, and no folder
// is made anywhere: not in the picture folder, which is also the current directory, and not
// where a relative or missing home would point. The other user cannot write the top of the
// tmpfs, nor the data home.
TEST_F(Trash, WithNoTrashToBeHadTheFileGoesForGoodAndNoFolderIsMade)
{
    const fs::path second = root / "second";
    const struct {
        const char* what;
        std::optional<std::string> data_home, home;
        bool on_second;  // the picture folder on the tmpfs, else beside the data home
    } cases[] = {
        {"a data home the user may not write", (root / "data").string(), std::nullopt, false},
        {"no home at all", std::nullopt, std::nullopt, true},
        {"a relative data home and no home", "data", std::nullopt, true},
        {"a relative home", std::nullopt, "home", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto findings = pixolo::testing::in_mount_namespace([&](Findings& found) {
            if (!pixolo::testing::mount_tmpfs(second.string(), 8 << 20, 0755))
                return found.expect(false, "no tmpfs could be mounted");
            const fs::path pics = c.on_second ? second / "pics" : root / "pics";
            fs::create_directories(pics);
            found.expect(chown(pics.c_str(), pixolo::testing::other_user, pixolo::testing::other_group) == 0, "pics for the other user");
            c.data_home ? setenv("XDG_DATA_HOME", c.data_home->c_str(), 1) : unsetenv("XDG_DATA_HOME");
            c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
            found.expect(pixolo::testing::become_other_user(), "becoming the other user");
            fs::current_path(pics);
            for (const std::string& name : awkward_names) {
                write_all(pics / name, "content");
                found.expect(!move_to_trash((pics / name).string()), "no trash takes " + name);
                found.expect(fs::exists(pics / name), "a file no trash takes stays where it was");
                found.expect(bool(delete_file((pics / name).string())), "the delete of " + name + " succeeds");
            }
            found.expect(names_in(pics).empty(), "nothing is left or made in the picture folder");
            found.expect(names_in(root / "data").empty(), "nothing is made in the data home");
            found.expect(names_in(second) == (c.on_second ? std::vector<std::string>{"pics"} : std::vector<std::string>{}),
                         "nothing is made at the top of the file system");
        });
        if (!findings)
            GTEST_SKIP() << "no mount namespace can be made here (it needs root)";
        EXPECT_EQ(*findings, "");
    }
}

// A .Trash-UID that another user made (or a link in its place) is no trash of ours.
TEST_F(Trash, AUsersTrashAtTheTopMustBeTheirOwn)
{
    const fs::path second = root / "second";
    const auto findings = pixolo::testing::in_mount_namespace([&](Findings& found) {
        if (!pixolo::testing::mount_tmpfs(second.string(), 8 << 20, 01777))
            return found.expect(false, "no tmpfs could be mounted");
        const std::string own = ".Trash-" + std::to_string(pixolo::testing::other_user);
        fs::create_directories(second / own / "files");  // made by root
        fs::create_directory(second / "pics");
        found.expect(chown((second / "pics").c_str(), pixolo::testing::other_user, pixolo::testing::other_group) == 0, "pics for the other user");
        found.expect(pixolo::testing::become_other_user(), "becoming the other user");
        write_all(second / "pics" / "x.bmp", "content");
        found.expect(!move_to_trash((second / "pics" / "x.bmp").string()), "another user's trash is refused");
        found.expect(names_in(second / own / "files").empty(), "and not written to");
        found.expect(fs::exists(second / "pics" / "x.bmp"), "the file stays");
    });
    if (!findings)
        GTEST_SKIP() << "no mount namespace can be made here (it needs root)";
    EXPECT_EQ(*findings, "");
}

}  // namespace
}  // namespace pixolo::system
