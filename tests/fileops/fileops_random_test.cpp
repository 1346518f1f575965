// Random runs of the file commands through the whole program on real directories: cells are
// selected, deleted (Yes or No), moved or copied between two directories under random names,
// and the page is loaded, paged, reset and filled by single adds. Behind the program's back,
// between its listing and its next action, files are truncated, replaced by a FIFO or a
// folder, removed or renamed. After every step the page, the file list, the disk and the trash
// agree with a model of what must be there, and the program asked exactly the questions and
// said exactly the messages the model expects, load failures included.
//
// The seed is printed with every failure; PIXOLO_RANDOM_SEED=N repeats a run, and
// PIXOLO_RANDOM_STEPS=N makes it N steps long.

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "platform/headless/headless_desktop.h"
#include "platform/picture/load.h"
#include "platform/system/directory.h"
#include "program/file_names.h"
#include "support/files.h"

namespace pixolo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view first_question =
    "まずファイルをコピーします。この後のメッセージボックスで”削除する”を選ぶと移動扱いになります。ではコピーします,よろしいですか？";
constexpr std::string_view overwrite_question = "すでにこのファイルは存在します。上書きしますか";
constexpr std::string_view too_long = "ファイル名は拡張子省略して８文字までです。";
constexpr std::string_view unusable = "このファイル名は使えません。拡張子なしでもう一度名前を変えてみてください。";
constexpr std::string_view disk_full = "ﾃﾞｨｽｸの空き容量不足です。";
constexpr std::string_view delete_failed = "ディスクが書き込み禁止か,ファイルがありません｡";

// What the model keeps for an entry that is no regular file; a regular file is its content's hash.
const std::string fifo_entry = "<fifo>";
const std::string folder_entry = "<folder>";

using testing::read_all;

std::string content_hash(const std::string& content)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256).toHex().toStdString();
}

// An entry on the disk as the model keeps it; a FIFO is never opened, so reading cannot hang.
std::string entry_of(const fs::path& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return "<missing>";
    if (S_ISFIFO(info.st_mode))
        return fifo_entry;
    if (S_ISDIR(info.st_mode))
        return folder_entry;
    return content_hash(read_all(path));
}

bool regular(const std::string& entry) { return entry != fifo_entry && entry != folder_entry; }

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary) << std::string(bytes.begin(), bytes.end());
}

bool same_letters(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::size_t characters(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

struct ViewSetup {
    const char* start_mode;          // the settings' start mode
    std::vector<std::string> masks;  // extensions the main file list shows, lower case
    int page;                        // cells on a page
    int files_in_a, files_in_b;
};

const ViewSetup picture_setup{"BMP", {".bmp", ".rle", ".wmf"}, picture_cells, 14, 4};
const ViewSetup icon_setup{"ICON", {".ico"}, icon_cells, 46, 5};

class RandomRun {
public:
    RandomRun(const ViewSetup& view, unsigned seed) : view_(view), rng_(seed)
    {
        dirs_[0] = root_ / "a";
        dirs_[1] = root_ / "b";
        for (const auto& dir : dirs_)
            fs::create_directories(dir);
        fs::create_directories(root_ / "data");
        make_files();
        fs::current_path(dirs_[0]);
        desktop_.add_drive({{root_.string(), root_.string()}, true});
        desktop_.set_modal_driver([this](Form& form) { drive_modal(form); });
        application_ = std::make_unique<Application>(desktop_);
        program_ = &application_->program;
        start_program(*application_);
    }

    ~RandomRun()
    {
        application_.reset();
        fs::current_path(saved_cwd_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // One random step among those the window allows now; a description of it for the
    // failure message.
    std::string step()
    {
        expected_boxes_.clear();
        expected_load_failures_.clear();
        desktop_.journal().clear();
        list_before_ = program_->main.File1.items().strings();
        list_read_ = false;
        const MainWindow& m = program_->main;
        using Step = std::string (RandomRun::*)();
        std::vector<std::pair<int, Step>> steps = {{30, &RandomRun::select}};
        if (m.del2.Enabled) {
            steps.emplace_back(20, &RandomRun::remove_selected);
            steps.emplace_back(45, &RandomRun::move_or_copy);
        }
        if (m.mainok.Enabled)
            steps.emplace_back(12, &RandomRun::load_all);
        if (m.MAINSTEP.Enabled)
            steps.emplace_back(15, &RandomRun::page_forward);
        if (m.MAINMAE.Enabled)
            steps.emplace_back(10, &RandomRun::page_back);
        if (m.R_SET.Enabled)
            steps.emplace_back(5, &RandomRun::reset);
        if (m.File1.Enabled && m.File1.ListCount() > 0)
            steps.emplace_back(20, &RandomRun::add_one);
        if (m.Dir1.Enabled)
            steps.emplace_back(4, &RandomRun::change_directory);
        steps.emplace_back(8, &RandomRun::change_behind);
        int total = 0;
        for (const auto& [weight, run] : steps)
            total += weight;
        int roll = pick(total);
        for (const auto& [weight, run] : steps) {
            if (roll < weight)
                return (this->*run)();
            roll -= weight;
        }
        return select();
    }

    // Everything the model says must hold now.
    void check()
    {
        check_dialog_talk();
        check_disk();
        check_file_list();
        check_page();
        check_selection();
    }

    void check_trash()
    {
        std::multiset<std::string> found;
        const fs::path trash = root_ / "data" / "Trash" / "files";
        if (fs::exists(trash))
            for (const auto& entry : fs::directory_iterator(trash))
                found.insert(entry_of(entry.path()));
        EXPECT_EQ(found, trashed_) << "the trash holds other files than were deleted";
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }
    Answer yes_or_no(int yes_percent) { return chance(yes_percent) ? Answer::yes : Answer::no; }

    void make_files()
    {
        const bool icons = view_.page == icon_cells;
        for (int d = 0; d < 2; ++d) {
            const int count = d == 0 ? view_.files_in_a : view_.files_in_b;
            for (int i = 0; i < count; ++i) {
                // A few lower-case extensions, so that names also meet in other letter case.
                const std::string stem = (d == 0 ? "P" : "Q") + std::to_string(i + 1);
                const std::string name = stem + (i % 5 == 4 ? (icons ? ".ico" : ".bmp") : (icons ? ".ICO" : ".BMP"));
                const auto bytes = icons ? encode::encode_test_ico(16 + i % 33, 16 + i % 33)
                                         : encode::encode_test_bmp("bmp8", 8 + i, 6 + d + i % 7);
                write_bytes(dirs_[d] / name, bytes);
                files_[(dirs_[d] / name).string()] = content_hash(std::string(bytes.begin(), bytes.end()));
            }
        }
        const std::string ini = std::string("PBRUSH\r\nICONEDIT\r\n4000\r\n") + view_.start_mode + "\r\n2\r\n \r\n";
        std::ofstream(dirs_[0] / "pixolo.ini", std::ios::binary) << ini;
        files_[(dirs_[0] / "pixolo.ini").string()] = content_hash(ini);
    }

    Control& cell(int k) { return view_.page == icon_cells ? program_->main.Image1[k] : program_->main.Image3[k]; }
    Control& caption(int k) { return view_.page == icon_cells ? program_->main.Label2[k] : program_->main.Label5[k]; }

    // --- what the program loads, and what it says when a load fails ---

    static constexpr std::string_view single_add_failure =
        "このファイルは他のアプリケーションで削除されているか,ｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,ＩＣＯ形式ﾌｧｲﾙではありません。";
    static constexpr std::string_view directory_failure = "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,ＩＣＯ形式ﾌｧｲﾙではありません。";
    static constexpr std::string_view icon_failure = "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＩＣＯ形式ﾌｧｲﾙではありません。";

    std::string_view refill_failure() const
    {
        return view_.page == icon_cells ? icon_failure : "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,形式ﾌｧｲﾙではありません。";
    }
    std::string_view paging_failure() const
    {
        return view_.page == icon_cells ? icon_failure : "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ形式ﾌｧｲﾙではありません。";
    }

    // The program will load `path` in this step: a load that must fail adds its message, in the
    // order the loads come, after the step's questions. Whether a regular file shows is the
    // decoder's call; what is no regular file, or is gone, never does.
    void expect_load(const std::string& path, std::string_view failure)
    {
        if (!files_.contains(path) || !regular(files_.at(path))) {
            expected_load_failures_.emplace_back(failure);
            return;
        }
        if (const auto picture = read_picture(path); !picture)
            expected_load_failures_.emplace_back(picture.failure().kind() == ErrorKind::out_of_memory
                                                     ? "ﾒﾓﾘｰが足りなくて表示できません。"
                                                     : std::string(failure));
    }

    // The file list of `directory` as the program reads it from the disk now.
    std::vector<std::string> listing(const std::string& directory) const
    {
        std::vector<std::string> names;
        for (const auto& [path, entry] : files_)
            if (regular(entry) && fs::path(path).parent_path() == fs::path(directory) && shown_by_list(path))
                names.push_back(fs::path(path).filename().string());
        std::sort(names.begin(), names.end(), system::natural_less);
        return names;
    }

    std::vector<std::string> first_page(const std::string& directory) const
    {
        std::vector<std::string> paths;
        for (const std::string& name : listing(directory))
            if (static_cast<int>(paths.size()) < view_.page)
                paths.push_back(system::build_path(directory, name));
        return paths;
    }

    // A page filled from entry `start` of the list, read afresh first.
    void expect_page_loads(int start, std::string_view failure)
    {
        const std::string directory = program_->main.Dir1.Path();
        const std::vector<std::string> names = listing(directory);
        for (int i = start; i < std::min(start + view_.page, static_cast<int>(names.size())); ++i)
            expect_load(system::build_path(directory, names[static_cast<std::size_t>(i)]), failure);
        list_read_ = true;
    }

    // --- the steps ---

    std::string select()
    {
        const int filled = static_cast<int>(program_->page.page_paths().size());
        const int k = chance(85) && filled > 0 ? pick(filled) : pick(view_.page);
        program_->windows.user_click(cell(k));
        return "select cell " + std::to_string(k);
    }

    // A delete succeeds for whatever is there but a folder, and fails where nothing is.
    bool deletable(const std::string& path) const { return files_.contains(path) && files_.at(path) != folder_entry; }

    std::string remove_selected()
    {
        const std::string path = program_->page.selected_path;
        const Answer answer = yes_or_no(60);
        const bool fails = answer == Answer::yes && chance(10);
        const bool deletes = answer == Answer::yes && !fails && deletable(path);
        const std::optional<std::string> refill = refill_path();
        if (fails)
            desktop_.fail(Operation::remove, ErrorKind::other, 1);
        desktop_.queue_answer(answer);
        expected_boxes_.push_back(path + "を削除しますか？");
        if (answer == Answer::yes && !deletes)
            expected_boxes_.emplace_back(delete_failed);
        // The refill comes after the delete, and its stale name may be the deleted file's.
        if (deletes)
            trash(path);
        if (deletes && refill)
            expect_load(*refill, refill_failure());
        program_->windows.user_click(program_->main.del2);
        expect_nothing_selected();
        list_read_ = list_read_ || deletes;
        return std::string("delete ") + path + (answer == Answer::yes ? (deletes ? ", Yes" : ", Yes, failing") : ", No");
    }

    // Whatever a delete or a move came to, it leaves no cell selected.
    void expect_nothing_selected()
    {
        EXPECT_EQ(program_->page.selected_cell, -1) << "the cell selected after the file command";
        EXPECT_FALSE(program_->main.del2.Enabled()) << "the file commands after the file command";
    }

    void trash(const std::string& path)
    {
        trashed_.insert(files_.at(path));
        files_.erase(path);
        vanished_.insert(path);
    }

    // The file a delete puts into the last cell of a full directory page: the entry after the
    // page in the list as the program last read it, which may no longer be what it was.
    std::optional<std::string> refill_path() const
    {
        const Program& p = *program_;
        const int next = p.page.next_index;
        const bool follows = view_.page == icon_cells ? p.main.File1.ListCount() > next : p.main.MAINSTEP.Enabled();
        if (p.page.added_singly == 1 || static_cast<int>(p.page.page_paths().size()) < view_.page || !follows ||
            next >= p.main.File1.ListCount())
            return std::nullopt;
        return system::build_path(p.main.Dir1.Path(), p.main.File1.List(next));
    }

    std::string move_or_copy()
    {
        dialog_log_.clear();
        source_ = program_->page.selected_path;
        copied_to_.reset();
        const bool single_adds = program_->page.added_singly == 1;
        program_->windows.user_click(program_->main.movcpy);
        std::string what = "move/copy " + source_ + dialog_log_;
        if (!copied_to_)
            return what + ", cancelled";
        list_read_ = true;
        expect_nothing_selected();
        const bool same_dir = copied_to_->parent_path() == fs::path(source_).parent_path();
        EXPECT_EQ(application_->move_copy.same_dir, same_dir ? 1 : 0);
        if (same_dir && !single_adds)
            page_start_ = 0;  // the page is loaded again from the start
        if (same_dir && !single_adds)
            page_stale_ = false;
        return what + (delete_answer_ == Answer::yes ? ", source deleted" : ", source kept");
    }

    // The names typed into the dialog: short, from few letters, so that they meet existing
    // names, also in other letter case; now and then too long or unusable.
    std::string random_name()
    {
        const int roll = pick(100);
        if (roll < 4)
            return "ABCDEFGHI";
        if (roll < 7)
            return "abcdefgh";
        if (roll < 10) {
            const char* unusable_names[] = {"", ".x", "a/b", "..", "."};
            return unusable_names[pick(5)];
        }
        if (roll < 18)
            return base_name(fs::path(source_).filename().string());
        static const std::string letters = "pPqQ12";
        std::string name;
        for (int n = 1 + pick(2); n > 0; --n)
            name += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        return name;
    }

    // The name the dialog's hidden file list shows first for `full` in `dest`, ignoring letter
    // case: only regular files are listed, so a FIFO or a folder of that name is not asked
    // about. Names in other letter case meet once the other program has made one.
    std::optional<std::string> listed_as(const fs::path& dest, const std::string& full) const
    {
        std::optional<std::string> taken;
        for (const auto& [path, entry] : files_) {
            const std::string name = fs::path(path).filename().string();
            if (regular(entry) && fs::path(path).parent_path() == dest && same_letters(name, full) &&
                !name.starts_with('.') && (!taken || system::natural_less(name, *taken)))
                taken = name;
        }
        return taken;
    }

    // The steps of the move/copy dialog as a user takes them, each predicted from the model;
    // a copy that is not made leaves the dialog open, and after a few tries the user cancels.
    void drive_dialog(Form& form)
    {
        const std::string extension = view_.page == icon_cells ? ".ico" : source_.substr(source_.size() - 4);
        const bool source_whole = files_.contains(source_) && regular(files_.at(source_));
        for (int attempt = 0; attempt < 3 && form.is_open(); ++attempt) {
            const fs::path dest = dirs_[static_cast<std::size_t>(pick(2))];
            form["Dir1"].Path = dest.string();
            const std::string name = random_name();
            program_->windows.user_type(form["Text1"], name);
            dialog_log_ += ", \"" + name + "\" in " + dest.filename().string();
            bool copies = false;
            expected_boxes_.emplace_back(first_question);
            const Answer go = yes_or_no(85);
            desktop_.queue_answer(go);
            std::optional<fs::path> target;
            if (go == Answer::no) {
                dialog_log_ += " (No)";
            } else if (characters(name) > 8) {
                expected_boxes_.emplace_back(too_long);
            } else if (name.empty() || name.starts_with('.') || name.find('/') != std::string::npos) {
                expected_boxes_.emplace_back(unusable);
            } else {
                const std::string full = name + extension;
                const std::optional<std::string> taken = listed_as(dest, full);
                Answer overwrite = Answer::yes;
                if (taken) {
                    expected_boxes_.emplace_back(overwrite_question);
                    overwrite = yes_or_no(60);
                    desktop_.queue_answer(overwrite);
                }
                target = dest / (taken ? *taken : full);
                const bool onto_folder = files_.contains(target->string()) && files_.at(target->string()) == folder_entry;
                if (overwrite == Answer::no) {
                    dialog_log_ += " (no overwrite)";
                } else if (target->string() == source_) {
                    expected_boxes_.emplace_back(unusable);
                    dialog_log_ += " (onto itself)";
                } else if (!source_whole || onto_folder) {
                    expected_boxes_.emplace_back(unusable);
                    dialog_log_ += !source_whole ? " (source no longer a file)" : " (onto a folder)";
                } else if (fs::file_size(source_) > 0 && chance(10)) {  // an empty file writes no block
                    desktop_.fail(Operation::copy_write, ErrorKind::disk_full, 1);
                    expected_boxes_.emplace_back(disk_full);
                    dialog_log_ += " (disk full)";
                } else {
                    copies = true;
                }
            }
            program_->windows.user_click(form["mv_ok"]);
            EXPECT_EQ(form.is_open(), !copies) << "the dialog after" << dialog_log_;
            if (form.is_open()) {
                EXPECT_EQ(form["Text1"].Text(), name) << "the dialog gives back the typed name";
                continue;
            }
            files_[target->string()] = files_.at(source_);
            copied_to_ = *target;
            delete_answer_ = yes_or_no(40);
            desktop_.queue_answer(delete_answer_);
            expected_boxes_.push_back(source_ + "を削除しますか？");
            if (delete_answer_ == Answer::yes)
                trash(source_);
            expect_move_loads(*target);
        }
        if (form.is_open())
            program_->windows.user_click(form["mv_can"]);
    }

    // After a copy: the refill of the delete, if the source goes, then the first page again
    // when the copy landed in a directory page's own folder.
    void expect_move_loads(const fs::path& target)
    {
        if (delete_answer_ == Answer::yes)
            if (const auto refill = refill_path())
                expect_load(*refill, refill_failure());
        if (target.parent_path() == fs::path(source_).parent_path() && program_->page.added_singly == 0)
            for (const std::string& path : first_page(program_->main.Dir1.Path()))
                expect_load(path, directory_failure);
    }

    void drive_modal(Form& form)
    {
        if (form.Name == "MVCP")
            return drive_dialog(form);
        desktop_.wait_until([&] { return !form.is_open(); }, 60000);
    }

    std::string load_all()
    {
        expect_page_loads(0, directory_failure);
        program_->windows.user_click(program_->main.mainok);
        page_start_ = 0;
        page_stale_ = false;
        return "All Select";
    }

    std::string page_forward()
    {
        page_start_ = program_->page.next_index;
        expect_page_loads(*page_start_, paging_failure());
        program_->windows.user_click(program_->main.MAINSTEP);
        return "next page";
    }

    std::string page_back()
    {
        page_start_ = program_->page.next_index - 2 * view_.page;
        expect_page_loads(*page_start_, paging_failure());
        program_->windows.user_click(program_->main.MAINMAE);
        return "previous page";
    }

    std::string reset()
    {
        program_->windows.user_click(program_->main.R_SET);
        page_start_.reset();
        page_stale_ = false;
        return "Reset";
    }

    // A single add loads its file unless a file of that base name is on the page already; a
    // full page of single adds starts again first. The list may be older than the disk.
    std::string add_one()
    {
        Control& list = program_->main.File1;
        const int item = pick(list.ListCount());
        const std::string name = list.List(item);
        const Program& p = *program_;
        const bool starts_again = p.page.next_index == view_.page;
        const std::vector<std::string> shown_paths = p.page.page_paths();
        const bool on_page = !starts_again && std::any_of(shown_paths.begin(), shown_paths.end(), [&](const std::string& shown) {
            return base_name(fs::path(shown).filename().string()) == base_name(name);
        });
        if (!on_page)
            expect_load(system::build_path(p.main.Dir1.Path(), name), single_add_failure);
        program_->windows.user_choose(list, item);
        return "add " + name;
    }

    std::string change_directory()
    {
        Control& dir = program_->main.Dir1;
        const fs::path other = dir.Path() == dirs_[0].string() ? dirs_[1] : dirs_[0];
        dir.Path = other.string();
        list_read_ = true;
        return "open directory " + other.filename().string();
    }

    // Another program at work between the program's listing and its next action: a regular
    // file is truncated, replaced by a FIFO or a folder, removed or renamed. A picture shown in
    // a cell is never truncated: its pixels are still read from the file while it is shown.
    std::string change_behind()
    {
        std::vector<std::string> candidates;
        for (const auto& [path, entry] : files_)
            if (regular(entry) && fs::path(path).filename() != "pixolo.ini")
                candidates.push_back(path);
        if (candidates.empty() || chance(30))
            return add_behind();
        const std::string path = candidates[static_cast<std::size_t>(pick(static_cast<int>(candidates.size())))];
        const auto shown = program_->page.page_paths();
        const bool on_page = std::find(shown.begin(), shown.end(), path) != shown.end();
        note_change_in(path);
        // Truncating a picture shown in a cell, also under another name, is left out: its pixels
        // are still read from the file while it is shown.
        const bool may_truncate = !on_page && !renamed_.contains(path);
        const int roll = pick(may_truncate ? 5 : 4);
        const std::string content = read_all(path);
        if (roll == 0 || roll == 1 || roll == 2) {
            fs::remove(path);
            files_.erase(path);
            vanished_.insert(path);
        }
        if (roll == 0) {
            ::mkfifo(path.c_str(), 0600);
            files_[path] = fifo_entry;
            return "replace " + path + " by a FIFO";
        }
        if (roll == 1) {
            fs::create_directory(path);
            files_[path] = folder_entry;
            return "replace " + path + " by a folder";
        }
        if (roll == 2)
            return "remove " + path;
        if (roll == 3) {
            const fs::path renamed = fs::path(path).parent_path() /
                                     ("R" + std::to_string(++renames_) + fs::path(path).extension().string());
            fs::rename(path, renamed);
            files_[renamed.string()] = files_.at(path);
            files_.erase(path);
            vanished_.insert(path);
            renamed_.insert(renamed.string());
            return "rename " + path + " to " + renamed.filename().string();
        }
        const std::size_t size = pick(2) == 0 ? 0 : content.size() / 2;
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
        files_[path] = content_hash(content.substr(0, size));
        return "truncate " + path + " to " + std::to_string(size) + " bytes";
    }

    // The other program also makes pictures: under a new name, or in place of a FIFO or a
    // folder it made before, so that the folders never run dry.
    std::string add_behind()
    {
        std::vector<std::string> odd;
        for (const auto& [path, entry] : files_)
            if (!regular(entry))
                odd.push_back(path);
        const bool icons = view_.page == icon_cells;
        const std::string path = !odd.empty() && chance(50)
                                     ? odd[static_cast<std::size_t>(pick(static_cast<int>(odd.size())))]
                                     : (dirs_[static_cast<std::size_t>(pick(2))] / ("N" + std::to_string(++renames_) + (icons ? ".ICO" : ".BMP"))).string();
        fs::remove(path);
        const auto bytes = icons ? encode::encode_test_ico(20, 20) : encode::encode_test_bmp("bmp8", 9, 7);
        write_bytes(path, bytes);
        files_[path] = content_hash(std::string(bytes.begin(), bytes.end()));
        note_change_in(path);
        return "a picture appears as " + path;
    }

    void note_change_in(const std::string& path)
    {
        if (fs::path(path).parent_path() == fs::path(program_->main.Dir1.Path()))
            page_stale_ = true;
    }

    // --- the checks ---

    void check_dialog_talk()
    {
        std::vector<std::string> boxes;
        for (const auto& entry : desktop_.journal())
            if (entry.kind == JournalEntry::Kind::box)
                boxes.push_back(entry.text);
        std::vector<std::string> expected = expected_boxes_;
        expected.insert(expected.end(), expected_load_failures_.begin(), expected_load_failures_.end());
        EXPECT_EQ(boxes, expected) << "the questions and messages";
        EXPECT_TRUE(desktop_.answers().empty()) << desktop_.answers().size() << " answers were not asked for";
    }

    // Both directories hold exactly the model's files with the model's contents: nothing
    // lost, nothing changed, no temporary copy left behind.
    void check_disk()
    {
        std::map<std::string, std::string> found;
        for (const auto& dir : dirs_)
            for (const auto& entry : fs::directory_iterator(dir))
                found[entry.path().string()] = entry_of(entry.path());
        if (found == files_)
            return;
        for (const auto& [path, hash] : found)
            if (!files_.contains(path))
                ADD_FAILURE() << "unexpected file " << path;
        for (const auto& [path, hash] : files_)
            if (!found.contains(path))
                ADD_FAILURE() << "lost file " << path;
            else if (found.at(path) != hash)
                ADD_FAILURE() << "changed file " << path;
    }

    bool shown_by_list(const fs::path& path) const
    {
        std::string extension = path.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
        return !path.filename().string().starts_with('.') &&
               std::find(view_.masks.begin(), view_.masks.end(), extension) != view_.masks.end();
    }

    // The list as the program last read it: from the disk in the steps that read it, else as
    // it was before the step, whatever changed on the disk meanwhile.
    void check_file_list()
    {
        MainWindow& m = program_->main;
        if (list_read_) {
            std::vector<std::string> listed = m.File1.items().strings();
            std::sort(listed.begin(), listed.end(), system::natural_less);
            EXPECT_EQ(listed, listing(m.Dir1.Path())) << "the file list of " << m.Dir1.Path();
        } else {
            EXPECT_EQ(m.File1.items(), list_before_) << "the file list, which this step does not read";
        }
        EXPECT_EQ(m.Label1.Caption(), std::to_string(m.File1.ListCount())) << "the file count";
    }

    // One path a filled cell, in cell order, each an existing file under its own caption; on
    // a directory page, exactly the page's stretch of the file list.
    void check_page()
    {
        const Program& p = *program_;
        const auto paths = p.page.page_paths();
        const int filled = static_cast<int>(paths.size());
        ASSERT_LE(filled, view_.page);
        for (int k = 0; k < view_.page; ++k) {
            const std::string shown = caption(k).Caption();
            if (k >= filled) {
                EXPECT_EQ(shown, "") << "cell " << k << " after the filled cells";
                continue;
            }
            const std::string& path = paths[static_cast<std::size_t>(k)];
            EXPECT_TRUE(files_.contains(path) || vanished_.contains(path)) << "cell " << k << " shows " << path << ", which was never there";
            const std::string base = base_name(fs::path(paths[static_cast<std::size_t>(k)]).filename().string());
            if (view_.page == icon_cells)
                EXPECT_EQ(shown, base) << "cell " << k;
            else
                EXPECT_TRUE(shown.starts_with(base + " (")) << "cell " << k << " \"" << shown << "\" for " << base;
        }
        if (p.page.added_singly == 1) {
            EXPECT_EQ(p.page.next_index, filled) << "single adds count their cells";
            return;
        }
        if (!page_start_) {
            EXPECT_EQ(filled, 0) << "an empty page";
            return;
        }
        // Once files of the page's folder changed behind the program's back, the page, the list
        // and the paging state part ways: paging counts from positions in an older list. They
        // meet again when the page is read from the start.
        if (page_stale_)
            return;
        const Control& list = p.main.File1;
        const int start = *page_start_;
        std::vector<std::string> stretch;
        for (int i = start; i < std::min(start + view_.page, list.ListCount()); ++i)
            stretch.push_back(system::build_path(p.main.Dir1.Path(), list.List(i)));
        EXPECT_EQ(paths, stretch) << "the directory page from entry " << start;
        EXPECT_EQ(p.main.MAINSTEP.Enabled(), list.ListCount() > start + view_.page) << "次";
        EXPECT_EQ(p.main.MAINMAE.Enabled(), start > 0) << "前";
        EXPECT_TRUE(p.page.next_index == start + view_.page || (start == 0 && p.page.next_index <= view_.page))
            << "next_index " << p.page.next_index << " on the page from " << start;
    }

    // The file commands are on exactly while a cell is selected, which is the one red caption.
    void check_selection()
    {
        const Program& p = *program_;
        const MainWindow& m = p.main;
        const bool on = m.del2.Enabled;
        for (const Control* command : {&m.del, &m.movcpy, &m.movcpy2, &m.CCP})
            EXPECT_EQ(command->Enabled(), on) << command->Name;
        const bool selected = p.page.selected_cell >= 0 && p.page.selection_off == 0;
        EXPECT_EQ(on, selected) << "the file commands with cell " << p.page.selected_cell;
        int red = 0;
        for (int k = 0; k < view_.page; ++k)
            red += caption(k).BackColor == pure_red;
        EXPECT_EQ(red, on ? 1 : 0) << "red captions";
        if (on) {
            const auto cell = static_cast<std::size_t>(p.page.selected_cell);
            ASSERT_LT(cell, p.page.page_paths().size());
            EXPECT_EQ(p.page.selected_path, p.page.page_paths()[cell]);
            EXPECT_EQ(caption(p.page.selected_cell).BackColor(), pure_red);
        }
    }

    const ViewSetup& view_;
    std::mt19937 rng_;
    fs::path root_ = testing::make_temporary_folder("pixolo-random");
    fs::path saved_cwd_ = fs::current_path();
    testing::ScopedVariable data_home_{"XDG_DATA_HOME", (root_ / "data").string()};
    std::array<fs::path, 2> dirs_;
    HeadlessDesktop desktop_;
    std::unique_ptr<Application> application_;
    Program* program_ = nullptr;

    std::map<std::string, std::string> files_;  // every file of both directories: its content's hash
    std::multiset<std::string> trashed_;        // the hashes of the deleted files
    std::optional<int> page_start_;             // on a directory page, its first file-list entry
    std::vector<std::string> expected_boxes_;
    std::vector<std::string> expected_load_failures_;
    std::vector<std::string> list_before_;      // the file list before the step
    bool list_read_ = true;                     // the step read the file list again
    bool page_stale_ = false;                   // the page's folder changed behind the program's back since it was read from the start
    std::set<std::string> vanished_;            // paths deleted, or removed or renamed behind the program's back
    std::set<std::string> renamed_;             // the names they were renamed to
    int renames_ = 0;

    // The move/copy under way.
    std::string source_, dialog_log_;
    std::optional<fs::path> copied_to_;
    Answer delete_answer_ = Answer::no;
};

unsigned run_seed()
{
    if (const char* seed = std::getenv("PIXOLO_RANDOM_SEED"))
        return static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
    return std::random_device{}();
}

// A few seconds in every test run; PIXOLO_RANDOM_STEPS=N runs as long as one asks.
int run_steps(int usual)
{
    const char* steps = std::getenv("PIXOLO_RANDOM_STEPS");
    return steps ? std::atoi(steps) : usual;
}

void run_random(const ViewSetup& view, int usual_steps)
{
    const int steps = run_steps(usual_steps);
    const unsigned seed = run_seed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (PIXOLO_RANDOM_SEED=" + std::to_string(seed) + " repeats it)");
    // The headless desktop throws when the program does what no step expects, such as ask an
    // unanswered question; that ends the run as a failure with the seed.
    int i = -1;
    try {
        RandomRun run(view, seed);
        run.check();
        ASSERT_FALSE(::testing::Test::HasFailure()) << "after start-up";
        for (i = 0; i < steps; ++i) {
            const std::string what = run.step();
            SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
            run.check();
            if (i % 100 == 99)
                run.check_trash();
            ASSERT_FALSE(::testing::Test::HasFailure());
        }
        run.check_trash();
    } catch (const std::exception& error) {
        FAIL() << "step " << i << ": " << error.what();
    }
}

TEST(FileopsRandom, PictureViewKeepsPageListAndDiskInStep) { run_random(picture_setup, 1500); }

TEST(FileopsRandom, IconViewKeepsPageListAndDiskInStep) { run_random(icon_setup, 700); }

}  // namespace
}  // namespace pixolo
