#include "runner.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "failure.h"
#include "platform/system/text_file.h"
#include "state.h"
#include "words.h"

namespace pixolo::scenario {

namespace fs = std::filesystem;

namespace {

struct Arity {
    std::size_t min, max;  // words after the command
};

constexpr std::size_t any = 1000;

const std::map<std::string, Arity>& commands()
{
    static const std::map<std::string, Arity> table = {
        // setting up
        {"mkdir", {1, 1}}, {"picture", {3, 3}}, {"bytes", {2, 2}}, {"ini", {0, any}}, {"copy", {2, 2}},
        {"remove", {1, 1}}, {"start-dir", {1, 1}}, {"drive", {2, 3}}, {"screen", {1, 1}},
        {"fail", {2, 3}},
        // acting
        {"start", {0, 0}}, {"click", {1, 1}}, {"dblclick", {1, 1}}, {"choose", {2, 2}},
        {"type", {2, 2}}, {"set", {2, any}}, {"close", {1, 1}}, {"wait", {1, 1}},
        {"answer", {1, any}},
        // checking
        {"expect", {2, any}}, {"expect-box", {3, 3}}, {"expect-beep", {0, 0}},
        {"expect-launch", {1, any}}, {"expect-quiet", {0, 0}}, {"expect-file", {2, 2}},
        {"expect-same", {2, 2}}, {"expect-bytes", {2, 2}}, {"expect-open", {1, 1}},
        {"expect-closed", {1, 1}}, {"expect-ended", {0, 0}}, {"expect-clipboard", {1, 2}},
    };
    return table;
}

const std::set<std::string> setup_commands = {"mkdir", "picture", "bytes", "ini", "copy", "remove",
                                              "start-dir", "drive", "screen", "fail"};
const std::set<std::string> windows = {"main", "Form1", "MVCP", "KANKYOU", "sansyou", "SSHOWFORM",
                                       "ABOUTFORM"};

// Commands whose first word names a window or a control of one.
const std::set<std::string> targeting = {"click", "dblclick", "choose", "type", "set", "close", "expect"};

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

}  // namespace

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
        const auto command = commands().find(words->front());
        if (command == commands().end()) {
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
    const auto& command = line.words.front();
    if (!targeting.contains(command))
        return false;
    const std::string name = form_of(line.words[1]);
    if (!windows.contains(name) || name == modal.Name || !application_)
        return false;
    const Form* form = application_->program.windows.find_open(name);
    return form && application_->program.windows.modal_above(*form);
}

void Runner::execute(const Line& line)
{
    const auto w = expanded(line);
    const auto& command = w.front();
    if (setup_commands.contains(command))
        setup(w);
    else if (command.starts_with("expect"))
        check(w);
    else
        act(w);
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
    if (!windows.contains(name))
        throw Failure("the program has no window " + name);
    if (!application_)
        throw Failure("the program has not started");
    Form* form = application_->program.windows.find_open(name);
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
    if (!application_->program.windows.accepts_input(c))
        throw Failure(target + " is not clickable");
    return c;
}

// --- setting up ---

void Runner::setup(const std::vector<std::string>& w)
{
    const auto& command = w[0];
    if (command == "mkdir") {
        fs::create_directories(sandbox_path(w[1]));
    } else if (command == "picture") {
        const auto [width, height] = parse_size(w[3]);
        const encode::Encoded bytes = encoded_picture(w[2], width, height);
        if (bytes.empty())
            throw Failure("no picture kind " + w[2]);
        write_file(sandbox_path(w[1]), std::string(bytes.begin(), bytes.end()));
    } else if (command == "bytes") {
        write_file(sandbox_path(w[1]), w[2]);
    } else if (command == "ini") {
        std::string content;
        for (std::size_t i = 1; i < w.size(); ++i) {
            const auto encoded = system::utf8_to_cp932(w[i]);
            if (!encoded)
                throw Failure(shown(w[i]) + " cannot be written in CP932");
            content += *encoded + "\r\n";
        }
        write_file(sandbox_path(fs::path(start_dir_) / "pixolo.ini"), content);
    } else if (command == "copy") {
        fs::copy_file(sandbox_path(w[1]), sandbox_path(w[2]), fs::copy_options::overwrite_existing);
    } else if (command == "remove") {
        fs::remove(sandbox_path(w[1]));
    } else if (command == "start-dir") {
        start_dir_ = sandbox_path(w[1]);
    } else if (command == "drive") {
        if (w.size() == 4 && w[3] != "notready")
            throw Failure("a drive is ready or notready, not " + w[3]);
        desktop_.add_drive({{w[1], fs::weakly_canonical(sandbox_path(w[2])).string()}, w.size() == 3});
        drives_declared_ = true;
    } else if (command == "screen") {
        const auto [width, height] = parse_size(w[1]);
        desktop_.set_screen(width, height);
    } else if (command == "fail") {
        desktop_.fail(parse_operation(w[1]), parse_kind(w[2]), w.size() == 4 ? parse_int(w[3], "a count") : 1);
    }
}

// --- acting ---

void Runner::start()
{
    if (application_)
        throw Failure("the program has already started");
    fs::current_path(start_dir_);
    // Deleted files go to a trash inside the sandbox, not to the trash of whoever runs tests.
    const fs::path data_home = fs::path(root_) / ".local/share";
    fs::create_directories(data_home);
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    if (!drives_declared_)
        desktop_.add_drive({{root_, root_}, true});
    application_ = std::make_unique<Application>(desktop_);
    try {
        start_program(*application_);
    } catch (const ProgramEnded&) {
        ended_ = true;
    }
}

void Runner::act(const std::vector<std::string>& w)
{
    const auto& command = w[0];
    if (command == "start")
        return start();
    if (command == "answer") {
        for (std::size_t i = 1; i < w.size(); ++i)
            desktop_.queue_answer(parse_answer(w[i]));
        return;
    }
    if (command == "wait")
        return desktop_.wait(parse_int(w[1], "a wait"));
    try {
        if (command == "click") {
            application_->program.windows.user_click(clickable(w[1]));
        } else if (command == "dblclick") {
            Control& c = clickable(w[1]);
            application_->program.windows.user_click(c);
            application_->program.windows.user_double_click(c);
        } else if (command == "choose") {
            Control& c = clickable(w[1]);
            const auto& items = c.items();
            const auto item = std::find(items.begin(), items.end(), w[2]);
            if (item == items.end())
                throw Failure(w[1] + " has no item " + shown(w[2]));
            application_->program.windows.user_choose(c, static_cast<int>(item - items.begin()));
        } else if (command == "type") {
            application_->program.windows.user_type(clickable(w[1]), w[2]);
        } else if (command == "set") {
            const auto dot = w[1].rfind('.');
            if (dot == std::string::npos || w[1].substr(dot + 1) != "Value")
                throw Failure("a user can only move a scroll bar's Value");
            application_->program.windows.user_scroll(clickable(w[1].substr(0, dot)), parse_int(w[2], "a value"));
        } else if (command == "close") {
            Form& form = open_form(w[1]);
            if (!form.control_box)
                throw Failure("window " + w[1] + " has no close command");
            application_->program.windows.close(form);
        }
    } catch (const ProgramEnded&) {
        ended_ = true;
    }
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
    if (windows.contains(form_of(target))) {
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
void Runner::check_clipboard(const std::vector<std::string>& w)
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

void Runner::check(const std::vector<std::string>& w)
{
    const auto& command = w[0];
    if (command == "expect") {
        check_value(w[1], rest(w, 2));
    } else if (command == "expect-box") {
        const std::string expected = "box " + w[1] + " " + shown(w[2]) + " " + shown(w[3]);
        const JournalEntry entry = next_entry(expected);
        if (describe(entry) != expected)
            throw Failure("expected " + expected + ", found " + describe(entry));
    } else if (command == "expect-beep") {
        const JournalEntry entry = next_entry("beep");
        if (entry.kind != JournalEntry::Kind::beep)
            throw Failure("expected beep, found " + describe(entry));
    } else if (command == "expect-launch") {
        JournalEntry expected{JournalEntry::Kind::launch};
        expected.words.assign(w.begin() + 1, w.end());
        const JournalEntry entry = next_entry(describe(expected));
        if (describe(entry) != describe(expected))
            throw Failure("expected " + describe(expected) + ", found " + describe(entry));
    } else if (command == "expect-quiet") {
        if (!desktop_.journal().empty())
            throw Failure("expected nothing more, found " + describe(desktop_.journal().front()));
    } else if (command == "expect-file") {
        if (w[2] != "present" && w[2] != "absent")
            throw Failure("a file is present or absent, not " + w[2]);
        const bool present = fs::exists(sandbox_path(w[1]));
        if (present != (w[2] == "present"))
            throw Failure("expected " + w[1] + " " + w[2] + ", found it " + (present ? "present" : "absent"));
    } else if (command == "expect-same") {
        if (read_file(sandbox_path(w[1])) != read_file(sandbox_path(w[2])))
            throw Failure(w[1] + " and " + w[2] + " differ");
    } else if (command == "expect-bytes") {
        const std::string actual = read_file(sandbox_path(w[1]));
        if (actual != w[2])
            throw Failure(w[1] + " holds " + std::to_string(actual.size()) + " other bytes than expected");
    } else if (command == "expect-clipboard") {
        check_clipboard(w);
    } else if (command == "expect-open" || command == "expect-closed") {
        if (!windows.contains(w[1]))
            throw Failure("the program has no window " + w[1]);
        const bool open = application_ && application_->program.windows.find_open(w[1]);
        if (open != (command == "expect-open"))
            throw Failure("expected " + w[1] + (open ? " closed, found it open" : " open, found it closed"));
    } else if (command == "expect-ended") {
        if (!ended_)
            throw Failure("expected the program to have ended, found it running");
    }
}

}  // namespace pixolo::scenario
