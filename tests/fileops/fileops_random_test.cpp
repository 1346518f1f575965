// Random runs of the file commands through the whole program on real directories: cells are
// selected, deleted (Yes or No), moved or copied between two directories under random names,
// and the page is loaded, paged, reset and filled by single adds. After every step the page,
// the file list, the disk and the trash agree with a model of what must be there, and the
// program asked exactly the questions and said exactly the messages the model expects.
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

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "platform/headless/headless_desktop.h"
#include "platform/system/directory.h"
#include "program/file_names.h"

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

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string content_hash(const std::string& content)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256).toHex().toStdString();
}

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
        std::string pattern = (fs::temp_directory_path() / "pixolo-random-XXXXXX").string();
        root_ = fs::canonical(mkdtemp(pattern.data()));
        dirs_[0] = root_ / "a";
        dirs_[1] = root_ / "b";
        for (const auto& dir : dirs_)
            fs::create_directories(dir);
        fs::create_directories(root_ / "data");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            saved_data_home_ = old;
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        saved_cwd_ = fs::current_path();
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
        if (saved_data_home_)
            setenv("XDG_DATA_HOME", saved_data_home_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // One random step among those the window allows now; a description of it for the
    // failure message.
    std::string step()
    {
        expected_boxes_.clear();
        desktop_.journal().clear();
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
                found.insert(content_hash(read_all(entry.path())));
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

    // --- the steps ---

    std::string select()
    {
        const int filled = static_cast<int>(program_->page.page_paths.size());
        const int k = chance(85) && filled > 0 ? pick(filled) : pick(view_.page);
        program_->windows.user_click(cell(k));
        return "select cell " + std::to_string(k);
    }

    std::string remove_selected()
    {
        const std::string path = program_->selection.selected_path;
        const Answer answer = yes_or_no(60);
        const bool fails = answer == Answer::yes && chance(10);
        if (fails)
            desktop_.fail(Operation::remove, ErrorKind::other, 1);
        desktop_.queue_answer(answer);
        expected_boxes_.push_back(path + "を削除しますか？");
        if (fails)
            expected_boxes_.emplace_back(delete_failed);
        program_->windows.user_click(program_->main.del2);
        expect_nothing_selected();
        if (answer == Answer::yes && !fails)
            trash(path);
        return std::string("delete ") + path + (answer == Answer::yes ? (fails ? ", Yes, failing" : ", Yes") : ", No");
    }

    // Whatever a delete or a move came to, it leaves no cell selected.
    void expect_nothing_selected()
    {
        EXPECT_EQ(program_->selection.selected_cell, -1) << "the cell selected after the file command";
        EXPECT_FALSE(program_->main.del2.Enabled()) << "the file commands after the file command";
    }

    void trash(const std::string& path)
    {
        trashed_.insert(files_.at(path));
        files_.erase(path);
    }

    std::string move_or_copy()
    {
        dialog_log_.clear();
        source_ = program_->selection.selected_path;
        copied_to_.reset();
        const bool single_adds = program_->page.added_singly == 1;
        program_->windows.user_click(program_->main.movcpy);
        std::string what = "move/copy " + source_ + dialog_log_;
        if (!copied_to_)
            return what + ", cancelled";
        expect_nothing_selected();
        const bool same_dir = copied_to_->parent_path() == fs::path(source_).parent_path();
        EXPECT_EQ(application_->move_copy.same_dir, same_dir ? 1 : 0);
        if (delete_answer_ == Answer::yes)
            trash(source_);
        if (same_dir && !single_adds)
            page_start_ = 0;  // the page is loaded again from the start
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

    // The steps of the move/copy dialog as a user takes them, each predicted from the model;
    // a copy that is not made leaves the dialog open, and after a few tries the user cancels.
    void drive_dialog(Form& form)
    {
        const std::string extension = view_.page == icon_cells ? ".ico" : source_.substr(source_.size() - 4);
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
                std::optional<std::string> taken;
                for (const auto& [path, hash] : files_) {
                    const fs::path p(path);
                    if (p.parent_path() == dest && same_letters(p.filename().string(), full) &&
                        !p.filename().string().starts_with('.'))
                        taken = p.filename().string();
                }
                Answer overwrite = Answer::yes;
                if (taken) {
                    expected_boxes_.emplace_back(overwrite_question);
                    overwrite = yes_or_no(60);
                    desktop_.queue_answer(overwrite);
                }
                target = dest / (taken ? *taken : full);
                if (overwrite == Answer::no) {
                    dialog_log_ += " (no overwrite)";
                } else if (target->string() == source_) {
                    expected_boxes_.emplace_back(unusable);
                    dialog_log_ += " (onto itself)";
                } else if (chance(10)) {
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
        }
        if (form.is_open())
            program_->windows.user_click(form["mv_can"]);
    }

    void drive_modal(Form& form)
    {
        if (form.Name == "MVCP")
            return drive_dialog(form);
        desktop_.wait_until([&] { return !form.is_open(); }, 60000);
    }

    std::string load_all()
    {
        program_->windows.user_click(program_->main.mainok);
        page_start_ = 0;
        return "All Select";
    }

    std::string page_forward()
    {
        page_start_ = program_->page.next_index;
        program_->windows.user_click(program_->main.MAINSTEP);
        return "next page";
    }

    std::string page_back()
    {
        page_start_ = program_->page.next_index - 2 * view_.page;
        program_->windows.user_click(program_->main.MAINMAE);
        return "previous page";
    }

    std::string reset()
    {
        program_->windows.user_click(program_->main.R_SET);
        page_start_.reset();
        return "Reset";
    }

    std::string add_one()
    {
        Control& list = program_->main.File1;
        const int item = pick(list.ListCount());
        const std::string name = list.List(item);
        program_->windows.user_choose(list, item);
        return "add " + name;
    }

    std::string change_directory()
    {
        Control& dir = program_->main.Dir1;
        const fs::path other = dir.Path() == dirs_[0].string() ? dirs_[1] : dirs_[0];
        dir.Path = other.string();
        return "open directory " + other.filename().string();
    }

    // --- the checks ---

    void check_dialog_talk()
    {
        std::vector<std::string> boxes;
        for (const auto& entry : desktop_.journal())
            if (entry.kind == JournalEntry::Kind::box)
                boxes.push_back(entry.text);
        EXPECT_EQ(boxes, expected_boxes_) << "the questions and messages";
        EXPECT_TRUE(desktop_.answers().empty()) << desktop_.answers().size() << " answers were not asked for";
    }

    // Both directories hold exactly the model's files with the model's contents: nothing
    // lost, nothing changed, no temporary copy left behind.
    void check_disk()
    {
        std::map<std::string, std::string> found;
        for (const auto& dir : dirs_)
            for (const auto& entry : fs::directory_iterator(dir))
                found[entry.path().string()] = content_hash(read_all(entry.path()));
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

    void check_file_list()
    {
        MainWindow& m = program_->main;
        std::vector<std::string> expected;
        for (const auto& [path, hash] : files_)
            if (fs::path(path).parent_path() == fs::path(m.Dir1.Path()) && shown_by_list(path))
                expected.push_back(fs::path(path).filename().string());
        std::vector<std::string> listed = m.File1.items();
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected) << "the file list of " << m.Dir1.Path();
        EXPECT_EQ(m.Label1.Caption(), std::to_string(m.File1.ListCount())) << "the file count";
    }

    // One path a filled cell, in cell order, each an existing file under its own caption; on
    // a directory page, exactly the page's stretch of the file list.
    void check_page()
    {
        const Program& p = *program_;
        const auto& paths = p.page.page_paths;
        const int filled = static_cast<int>(paths.size());
        ASSERT_LE(filled, view_.page);
        for (int k = 0; k < view_.page; ++k) {
            const std::string shown = caption(k).Caption();
            if (k >= filled) {
                EXPECT_EQ(shown, "") << "cell " << k << " after the filled cells";
                continue;
            }
            EXPECT_TRUE(files_.contains(paths[static_cast<std::size_t>(k)])) << "cell " << k << " shows " << paths[static_cast<std::size_t>(k)] << ", which is not there";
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
        const bool selected = p.selection.selected_cell >= 0 && p.selection.selection_off == 0;
        EXPECT_EQ(on, selected) << "the file commands with cell " << p.selection.selected_cell;
        int red = 0;
        for (int k = 0; k < view_.page; ++k)
            red += caption(k).BackColor == pure_red;
        EXPECT_EQ(red, on ? 1 : 0) << "red captions";
        if (on) {
            const auto cell = static_cast<std::size_t>(p.selection.selected_cell);
            ASSERT_LT(cell, p.page.page_paths.size());
            EXPECT_EQ(p.selection.selected_path, p.page.page_paths[cell]);
            EXPECT_EQ(caption(p.selection.selected_cell).BackColor(), pure_red);
        }
    }

    const ViewSetup& view_;
    std::mt19937 rng_;
    fs::path root_, saved_cwd_;
    std::array<fs::path, 2> dirs_;
    std::optional<std::string> saved_data_home_;
    HeadlessDesktop desktop_;
    std::unique_ptr<Application> application_;
    Program* program_ = nullptr;

    std::map<std::string, std::string> files_;  // every file of both directories: its content's hash
    std::multiset<std::string> trashed_;        // the hashes of the deleted files
    std::optional<int> page_start_;             // on a directory page, its first file-list entry
    std::vector<std::string> expected_boxes_;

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
