#include "runner.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "failure.h"
#include "platform/system/location.h"
#include "platform/system/text_file.h"
#include "state.h"
#include "words.h"

namespace pixolo::scenario {

namespace fs = std::filesystem;

namespace {

const std::set<std::string> window_names = {"main", "Form1", "MVCP", "KANKYOU", "sansyou", "SSHOWFORM",
                                            "ABOUTFORM"};

std::string form_of(const std::string& target) { return target.substr(0, target.find('.')); }

int parse_int(const std::string& word, const std::string& what)
{
    int value = 0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || stop != word.data() + word.size())
        throw Failure(what + " must be a whole number, not \"" + word + "\"");
    return value;
}

std::pair<int, int> parse_size(const std::string& word)
{
    const auto x = word.find('x');
    if (x == std::string::npos)
        throw Failure("a size is WxH, not \"" + word + "\"");
    return {parse_int(word.substr(0, x), "a width"), parse_int(word.substr(x + 1), "a height")};
}

ErrorKind parse_kind(const std::string& word)
{
    static const std::map<std::string, ErrorKind> kinds = {
        {"7", ErrorKind::out_of_memory}, {"61", ErrorKind::disk_full},
        {"75", ErrorKind::path_access}, {"other", ErrorKind::other}};
    const auto it = kinds.find(word);
    if (it == kinds.end())
        throw Failure("no error kind " + word);
    return it->second;
}

Operation parse_operation(const std::string& word)
{
    static const std::map<std::string, Operation> operations = {
        {"load", Operation::load}, {"read-ini", Operation::read_ini}, {"save", Operation::save},
        {"copy", Operation::copy}, {"delete", Operation::remove}, {"launch", Operation::launch},
        {"clipboard", Operation::clipboard}, {"drive", Operation::drive}};
    const auto it = operations.find(word);
    if (it == operations.end())
        throw Failure("no platform operation " + word);
    return it->second;
}

Answer parse_answer(const std::string& word)
{
    static const std::map<std::string, Answer> answers = {
        {"Yes", Answer::yes}, {"No", Answer::no}, {"OK", Answer::ok}};
    const auto it = answers.find(word);
    if (it == answers.end())
        throw Failure("no answer " + word);
    return it->second;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_file(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush())
        throw Failure("cannot write " + path);
}

// A valid picture made by our own encoders: bmp1 ... rle8, wmf or ico.
encode::Encoded encoded_picture(const std::string& kind, int width, int height)
{
    if (kind == "wmf")
        return encode::encode_test_wmf(width, height);
    if (kind == "ico")
        return encode::encode_test_ico(width, height);
    return encode::encode_test_bmp(kind, width, height);
}

std::string shown(const std::string& text) { return "\"" + text + "\""; }

std::string describe(const JournalEntry& entry)
{
    switch (entry.kind) {
    case JournalEntry::Kind::box:
        return "box " + std::to_string(static_cast<int>(entry.style)) + " " + shown(entry.title) + " " +
               shown(entry.text);
    case JournalEntry::Kind::beep:
        return "beep";
    case JournalEntry::Kind::launch: {
        std::string words = "launch";
        for (const auto& word : entry.words)
            words += " " + shown(word);
        return words;
    }
    }
    return {};
}

// Rest of the words from `first` on, joined by blanks: a value such as "bitmap 640x480".
std::string rest(const std::vector<std::string>& w, std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < w.size(); ++i)
        text += (i > first ? " " : "") + w[i];
    return text;
}

// "I{01..40}.ICO" is I01.ICO to I40.ICO, numbers as wide as the first one is written; a path
// without braces is itself.
std::vector<std::string> numbered_paths(const std::string& pattern)
{
    const auto open = pattern.find('{'), dots = pattern.find("..", open), close = pattern.find('}', dots);
    if (open == std::string::npos || dots == std::string::npos || close == std::string::npos)
        return {pattern};
    const std::string first = pattern.substr(open + 1, dots - open - 1);
    const int from = parse_int(first, "a range's start");
    const int to = parse_int(pattern.substr(dots + 2, close - dots - 2), "a range's end");
    if (from < 0 || to < from || to - from >= 100'000)
        throw Failure("no range of numbers " + pattern.substr(open, close - open + 1));
    std::vector<std::string> paths;
    for (int n = from; n <= to; ++n) {
        std::string number = std::to_string(n);
        number.insert(0, first.size() > number.size() ? first.size() - number.size() : 0, '0');
        paths.push_back(pattern.substr(0, open) + number + pattern.substr(close + 1));
    }
    return paths;
}

}  // namespace

// Every command: how many words follow it, the runner's function for it, and whether its
// first word names a window or a control of one.
struct Runner::Command {
    std::size_t min, max;
    void (Runner::*run)(const Words&);
    bool targets_window = false;
};

const std::map<std::string, Runner::Command>& Runner::commands()
{
    constexpr std::size_t any = 1000;
    constexpr bool targeting = true;
    static const std::map<std::string, Command> table = {
        // setting up
        {"mkdir", {1, 1, &Runner::make_directory}},
        {"picture", {3, 3, &Runner::write_pictures}},
        {"bytes", {2, 2, &Runner::write_bytes}},
        {"ini", {0, any, &Runner::write_ini}},
        {"copy", {2, 2, &Runner::copy_file}},
        {"remove", {1, 1, &Runner::remove_file}},
        {"start-dir", {1, 1, &Runner::set_start_dir}},
        {"drive", {2, 3, &Runner::add_drive}},
        {"screen", {1, 1, &Runner::set_screen}},
        {"fail", {2, 3, &Runner::inject_failure}},
        // acting
        {"start", {0, 1, &Runner::start}},
        {"click", {1, 1, &Runner::click, targeting}},
        {"dblclick", {1, 1, &Runner::double_click, targeting}},
        {"choose", {2, 2, &Runner::choose, targeting}},
        {"type", {2, 2, &Runner::type, targeting}},
        {"set", {2, any, &Runner::set_value, targeting}},
        {"close", {1, 1, &Runner::close_window, targeting}},
        {"key", {2, 2, &Runner::press_key, targeting}},
        {"wait", {1, 1, &Runner::wait}},
        {"answer", {1, any, &Runner::queue_answers}},
        // checking
        {"expect", {2, any, &Runner::expect_value, targeting}},
        {"expect-box", {3, 3, &Runner::expect_box}},
        {"expect-beep", {0, 0, &Runner::expect_beep}},
        {"expect-launch", {1, any, &Runner::expect_launch}},
        {"expect-quiet", {0, 0, &Runner::expect_quiet}},
        {"expect-file", {2, 2, &Runner::expect_file}},
        {"expect-same", {2, 2, &Runner::expect_same}},
        {"expect-bytes", {2, 2, &Runner::expect_bytes}},
        {"expect-open", {1, 1, &Runner::expect_open_or_closed}},
        {"expect-closed", {1, 1, &Runner::expect_open_or_closed}},
        {"expect-ended", {0, 0, &Runner::expect_ended}},
        {"expect-clipboard", {1, 2, &Runner::expect_clipboard}},
    };
    return table;
}

std::optional<std::vector<Line>> parse_scenario(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.ends_with('\r'))
            text.pop_back();
        std::string why;
        auto words = split_words(text, why);
        const auto where = path + ":" + std::to_string(number) + ": ";
        if (!words) {
            error = where + why;
            return std::nullopt;
        }
        if (words->empty() || words->front().starts_with('#'))
            continue;
        const auto& commands = Runner::commands();
        const auto command = commands.find(words->front());
        if (command == commands.end()) {
            error = where + "unknown command " + words->front();
            return std::nullopt;
        }
        const std::size_t count = words->size() - 1;
        if (count < command->second.min || count > command->second.max) {
            error = where + words->front() + " takes " + std::to_string(command->second.min) +
                    (command->second.max == command->second.min ? "" : " or more") + " words";
            return std::nullopt;
        }
        lines.push_back({number, std::move(*words)});
    }
    return lines;
}

Runner::Runner(std::vector<Line> lines, std::string root)
    : lines_(std::move(lines)), root_(std::move(root)), start_dir_(root_)
{
    desktop_.set_modal_driver([this](Form& modal) { run_modal(modal); });
}

Runner::~Runner() = default;

// Thrown when the lines run out while a modal window is still open: the scenario is over.
struct LinesEnded {};

Outcome Runner::run()
{
    try {
        run_lines(nullptr);
        if (!desktop_.answers().empty())
            throw Failure(std::to_string(desktop_.answers().size()) + " answers left unused");
        return {true};
    } catch (const LinesEnded&) {
        if (!desktop_.answers().empty())
            return {false, current_ ? current_->number : 0, "answers left unused"};
        return {true};
    } catch (const std::exception& failure) {
        return {false, current_ ? current_->number : 0, failure.what()};
    }
}

void Runner::run_lines(Form* modal)
{
    while (next_ < lines_.size()) {
        if (modal && !modal->is_open())
            return;
        const Line& line = lines_[next_];
        if (modal && lies_under(line, *modal)) {
            current_ = &line;
            if (!desktop_.wait_until([modal] { return !modal->is_open(); }, 24 * 3600 * 1000))
                throw Failure("modal window " + modal->Name + " is open");
            return;
        }
        ++next_;
        current_ = &line;
        execute(line);
    }
    if (modal && modal->is_open())
        throw LinesEnded{};
}

void Runner::run_modal(Form& modal)
{
    const Line* outer = current_;
    run_lines(&modal);
    current_ = outer;
}

// A line for a window below the modal one, or for the window that is still loading under
// it, has to wait until the modal window closes.
bool Runner::lies_under(const Line& line, const Form& modal) const
{
    if (!commands().at(line.words.front()).targets_window)
        return false;
    const std::string name = form_of(line.words[1]);
    if (!window_names.contains(name) || name == modal.Name || !application_)
        return false;
    const Form* form = application_->program.windows.find_open(name);
    return form && application_->program.windows.modal_above(*form);
}

void Runner::execute(const Line& line)
{
    const Words w = expanded(line);
    try {
        (this->*commands().at(w.front()).run)(w);
    } catch (const ProgramEnded&) {
        ended_ = true;
    }
}

std::vector<std::string> Runner::expanded(const Line& line) const
{
    std::vector<std::string> words;
    for (const auto& word : line.words) {
        std::string error;
        auto value = expand(word, root_, error);
        if (!value)
            throw Failure(error);
        words.push_back(std::move(*value));
    }
    return words;
}

std::string Runner::sandbox_path(const std::string& path) const
{
    return fs::path(path).is_absolute() ? path : (fs::path(root_) / path).string();
}

// --- targets ---

Form& Runner::open_form(const std::string& name) const
{
    if (!window_names.contains(name))
        throw Failure("the program has no window " + name);
    Form* form = windows().find_open(name);
    if (!form)
        throw Failure("window " + name + " is not open");
    return *form;
}

// FORM.NAME or FORM.NAME(i).
Control& Runner::control(const std::string& target) const
{
    const auto dot = target.find('.');
    if (dot == std::string::npos)
        throw Failure("\"" + target + "\" names no control");
    Form& form = open_form(target.substr(0, dot));
    std::string name = target.substr(dot + 1);
    int index = -1;
    if (const auto open = name.find('('); open != std::string::npos && name.ends_with(')')) {
        index = parse_int(name.substr(open + 1, name.size() - open - 2), "an index");
        name.resize(open);
    }
    Control* found = form.find(name, index);
    if (!found)
        throw Failure("window " + form.Name + " has no control " + target.substr(dot + 1));
    return *found;
}

Control& Runner::clickable(const std::string& target) const
{
    Control& c = control(target);
    if (!windows().accepts_input(c))
        throw Failure(target + " is not clickable");
    return c;
}

// --- setting up ---

void Runner::make_directory(const Words& w) { fs::create_directories(sandbox_path(w[1])); }

void Runner::write_pictures(const Words& w)
{
    const auto [width, height] = parse_size(w[3]);
    const encode::Encoded bytes = encoded_picture(w[2], width, height);
    if (bytes.empty())
        throw Failure("no picture kind " + w[2]);
    for (const std::string& path : numbered_paths(w[1]))
        write_file(sandbox_path(path), std::string(bytes.begin(), bytes.end()));
}

void Runner::write_bytes(const Words& w) { write_file(sandbox_path(w[1]), w[2]); }

void Runner::write_ini(const Words& w)
{
    std::string content;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const auto encoded = system::utf8_to_cp932(w[i]);
        if (!encoded)
            throw Failure(shown(w[i]) + " cannot be written in CP932");
        content += *encoded + "\r\n";
    }
    write_file(sandbox_path(fs::path(start_dir_) / "pixolo.ini"), content);
}

void Runner::copy_file(const Words& w)
{
    fs::copy_file(sandbox_path(w[1]), sandbox_path(w[2]), fs::copy_options::overwrite_existing);
}

void Runner::remove_file(const Words& w) { fs::remove(sandbox_path(w[1])); }

void Runner::set_start_dir(const Words& w) { start_dir_ = sandbox_path(w[1]); }

void Runner::add_drive(const Words& w)
{
    if (w.size() == 4 && w[3] != "notready")
        throw Failure("a drive is ready or notready, not " + w[3]);
    desktop_.add_drive({{w[1], fs::weakly_canonical(sandbox_path(w[2])).string()}, w.size() == 3});
    drives_declared_ = true;
}

void Runner::set_screen(const Words& w)
{
    const auto [width, height] = parse_size(w[1]);
    desktop_.set_screen(width, height);
}

void Runner::inject_failure(const Words& w)
{
    desktop_.fail(parse_operation(w[1]), parse_kind(w[2]), w.size() == 4 ? parse_int(w[3], "a count") : 1);
}

// --- acting ---

// With a word, the program starts with it as its command line's folder or file, which it
// takes from its current directory, the start directory, when relative.
void Runner::start(const Words& w)
{
    if (application_)
        throw Failure("the program has already started");
    fs::current_path(start_dir_);
    std::optional<system::Location> location;
    if (w.size() == 2) {
        auto located = system::locate(w[1]);
        if (const auto* reason = std::get_if<std::string>(&located))
            throw Failure("the program refuses " + shown(w[1]) + ": " + *reason);
        location = std::get<system::Location>(located);
    }
    // Deleted files go to a trash inside the sandbox, not to the trash of whoever runs tests.
    const fs::path data_home = fs::path(root_) / ".local/share";
    fs::create_directories(data_home);
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    if (!drives_declared_)
        desktop_.add_drive({{root_, root_}, true});
    application_ = std::make_unique<Application>(desktop_);
    start_program(*application_, location);
}

WindowSystem& Runner::windows() const
{
    if (!application_)
        throw Failure("the program has not started");
    return application_->program.windows;
}

void Runner::click(const Words& w) { windows().user_click(clickable(w[1])); }

void Runner::double_click(const Words& w)
{
    Control& c = clickable(w[1]);
    windows().user_click(c);
    windows().user_double_click(c);
}

void Runner::choose(const Words& w)
{
    Control& c = clickable(w[1]);
    const auto& items = c.items();
    const auto item = std::find(items.begin(), items.end(), w[2]);
    if (item == items.end())
        throw Failure(w[1] + " has no item " + shown(w[2]));
    windows().user_choose(c, static_cast<int>(item - items.begin()));
}

void Runner::type(const Words& w) { windows().user_type(clickable(w[1]), w[2]); }

void Runner::set_value(const Words& w)
{
    const auto dot = w[1].rfind('.');
    if (dot == std::string::npos || w[1].substr(dot + 1) != "Value")
        throw Failure("a user can only move a scroll bar's Value");
    windows().user_scroll(clickable(w[1].substr(0, dot)), parse_int(w[2], "a value"));
}

void Runner::close_window(const Words& w)
{
    Form& form = open_form(w[1]);
    if (!form.control_box)
        throw Failure("window " + w[1] + " has no close command");
    windows().close(form);
}

// A key the window does not take (its command disabled, say) does nothing, as on a keyboard.
void Runner::press_key(const Words& w)
{
    static const std::map<std::string, Key> keys = {
        {"PageDown", Key::page_down}, {"PageUp", Key::page_up}, {"Delete", Key::delete_key},
        {"Ctrl+C", Key::copy},        {"Return", Key::enter},
    };
    const auto key = keys.find(w[2]);
    if (key == keys.end())
        throw Failure("no key " + shown(w[2]) + "; the keys are PageDown, PageUp, Delete, Ctrl+C and Return");
    windows().user_key(open_form(w[1]), key->second);
}

void Runner::wait(const Words& w) { desktop_.wait(parse_int(w[1], "a wait")); }

void Runner::queue_answers(const Words& w)
{
    for (std::size_t i = 1; i < w.size(); ++i)
        desktop_.queue_answer(parse_answer(w[i]));
}

// --- checking ---

JournalEntry Runner::next_entry(const std::string& expected)
{
    auto& journal = desktop_.journal();
    if (journal.empty())
        throw Failure("expected " + expected + ", found nothing");
    JournalEntry entry = journal.front();
    journal.pop_front();
    return entry;
}

void Runner::check_value(const std::string& target, const std::string& expected)
{
    std::string actual;
    if (window_names.contains(form_of(target))) {
        const auto dot = target.rfind('.');
        const std::string owner = target.substr(0, dot);
        const std::string property = target.substr(dot + 1);
        const Control& c = owner.find('.') == std::string::npos ? open_form(owner).window : control(owner);
        actual = read_property(application_->program, c, property);
    } else {
        if (!application_)
            throw Failure("the program has not started");
        actual = read_variable(*application_, target);
    }
    if (!same_value(expected, actual))
        throw Failure("expected " + target + " " + shown(expected) + ", found " + shown(actual));
}

// "empty", or "KIND WxH" with KIND bitmap or metafile.
void Runner::expect_clipboard(const Words& w)
{
    const bool empty = w.size() == 2 && w[1] == "empty";
    const bool picture = w.size() == 3 && (w[1] == "bitmap" || w[1] == "metafile");
    if (!empty && !picture)
        throw Failure("the clipboard is empty or holds a bitmap or a metafile of WxH, not " + shown(rest(w, 1)));
    if (picture)
        parse_size(w[2]);  // a size that is no WxH is the scenario's mistake, not a mismatch
    const std::string actual = clipboard_text(desktop_.clipboard());
    if (actual != rest(w, 1))
        throw Failure("expected the clipboard " + shown(rest(w, 1)) + ", found " + shown(actual));
}

void Runner::expect_value(const Words& w) { check_value(w[1], rest(w, 2)); }

void Runner::expect_box(const Words& w)
{
    const std::string expected = "box " + w[1] + " " + shown(w[2]) + " " + shown(w[3]);
    const JournalEntry entry = next_entry(expected);
    if (describe(entry) != expected)
        throw Failure("expected " + expected + ", found " + describe(entry));
}

void Runner::expect_beep(const Words&)
{
    const JournalEntry entry = next_entry("beep");
    if (entry.kind != JournalEntry::Kind::beep)
        throw Failure("expected beep, found " + describe(entry));
}

void Runner::expect_launch(const Words& w)
{
    JournalEntry expected{JournalEntry::Kind::launch};
    expected.words.assign(w.begin() + 1, w.end());
    const JournalEntry entry = next_entry(describe(expected));
    if (describe(entry) != describe(expected))
        throw Failure("expected " + describe(expected) + ", found " + describe(entry));
}

void Runner::expect_quiet(const Words&)
{
    if (!desktop_.journal().empty())
        throw Failure("expected nothing more, found " + describe(desktop_.journal().front()));
}

void Runner::expect_file(const Words& w)
{
    if (w[2] != "present" && w[2] != "absent")
        throw Failure("a file is present or absent, not " + w[2]);
    const bool present = fs::exists(sandbox_path(w[1]));
    if (present != (w[2] == "present"))
        throw Failure("expected " + w[1] + " " + w[2] + ", found it " + (present ? "present" : "absent"));
}

void Runner::expect_same(const Words& w)
{
    if (read_file(sandbox_path(w[1])) != read_file(sandbox_path(w[2])))
        throw Failure(w[1] + " and " + w[2] + " differ");
}

void Runner::expect_bytes(const Words& w)
{
    const std::string actual = read_file(sandbox_path(w[1]));
    if (actual != w[2])
        throw Failure(w[1] + " holds " + std::to_string(actual.size()) + " other bytes than expected");
}

void Runner::expect_open_or_closed(const Words& w)
{
    if (!window_names.contains(w[1]))
        throw Failure("the program has no window " + w[1]);
    const bool open = application_ && application_->program.windows.find_open(w[1]);
    if (open != (w[0] == "expect-open"))
        throw Failure("expected " + w[1] + (open ? " closed, found it open" : " open, found it closed"));
}

void Runner::expect_ended(const Words&)
{
    if (!ended_)
        throw Failure("expected the program to have ended, found it running");
}

}  // namespace pixolo::scenario
