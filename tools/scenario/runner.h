#pragma once
// Runs one scenario file against the program on the headless desktop, in a sandbox
// directory of its own.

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
    std::string message;
};

// The lines of a scenario file; `error` names the line that cannot be parsed.
std::optional<std::vector<Line>> parse_scenario(const std::string& path, std::string& error);

class Runner {
public:
    Runner(std::vector<Line> lines, std::string root);
    ~Runner();
    Outcome run();

private:
    // Runs lines until they run out, or, inside a modal window, until it has closed.
    void run_lines(Form* modal);
    void run_modal(Form& modal);
    bool lies_under(const Line& line, const Form& modal) const;
    void execute(const Line& line);

    std::vector<std::string> expanded(const Line& line) const;
    std::string sandbox_path(const std::string& path) const;
    Form& open_form(const std::string& name) const;
    Control& control(const std::string& target) const;
    Control& clickable(const std::string& target) const;
    JournalEntry next_entry(const std::string& expected);

    void start();
    void setup(const std::vector<std::string>& w);
    void act(const std::vector<std::string>& w);
    void check(const std::vector<std::string>& w);
    void check_value(const std::string& target, const std::string& expected);
    void check_clipboard(const std::vector<std::string>& w);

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
