#pragma once
// Runs one scenario file against the program on the headless desktop, in a sandbox
// directory of its own.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/headless/headless_desktop.h"

namespace pixolo::scenario {

struct Line {
    int number;
    std::vector<std::string> words;
};

struct Outcome {
    bool passed;
    int line = 0;
    std::string message{};
};

// The lines of a scenario file; `error` names the line that cannot be parsed.
std::optional<std::vector<Line>> parse_scenario(const std::string& path, std::string& error);

using Words = std::vector<std::string>;

class Runner {
public:
    Runner(std::vector<Line> lines, std::string root);
    ~Runner();
    Outcome run();

    struct Command;
    static const std::map<std::string, Command>& commands();

private:
    // Runs lines until they run out, or, inside a modal window, until it has closed.
    void run_lines(Form* modal);
    void run_modal(Form& modal);
    bool lies_under(const Line& line, const Form& modal) const;
    void execute(const Line& line);

    Words expanded(const Line& line) const;
    std::string sandbox_path(const std::string& path) const;
    Form& open_form(const std::string& name) const;
    Control& control(const std::string& target) const;
    Control& clickable(const std::string& target) const;
    WindowSystem& windows() const;
    JournalEntry next_entry(const std::string& expected);
    void check_value(const std::string& target, const std::string& expected);

    // Setting up.
    void make_directory(const Words& w);
    void write_pictures(const Words& w);
    void write_bytes(const Words& w);
    void write_ini(const Words& w);
    void copy_file(const Words& w);
    void remove_file(const Words& w);
    void set_start_dir(const Words& w);
    void add_drive(const Words& w);
    void set_screen(const Words& w);
    void inject_failure(const Words& w);
    // Acting.
    void start(const Words& w);
    void click(const Words& w);
    void double_click(const Words& w);
    void choose(const Words& w);
    void type(const Words& w);
    void set_value(const Words& w);
    void close_window(const Words& w);
    void press_key(const Words& w);
    void wait(const Words& w);
    void queue_answers(const Words& w);
    // Checking.
    void expect_value(const Words& w);
    void expect_box(const Words& w);
    void expect_beep(const Words& w);
    void expect_launch(const Words& w);
    void expect_quiet(const Words& w);
    void expect_file(const Words& w);
    void expect_same(const Words& w);
    void expect_bytes(const Words& w);
    void expect_open_or_closed(const Words& w);
    void expect_ended(const Words& w);
    void expect_clipboard(const Words& w);

    std::vector<Line> lines_;
    std::size_t next_ = 0;
    const Line* current_ = nullptr;
    std::string root_;
    std::string start_dir_;
    bool drives_declared_ = false;
    HeadlessDesktop desktop_;
    std::unique_ptr<Application> application_;
    bool ended_ = false;
};

}  // namespace pixolo::scenario
