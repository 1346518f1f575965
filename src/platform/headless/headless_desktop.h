#pragma once
// The in-memory desktop for tests: message boxes take their answers from a queue, every
// box, beep and program start goes to a journal, time is virtual, the screen and the drives
// are what the test declares, and platform operations fail when the test says so.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/faults.h"
#include "platform/ui/desktop.h"

namespace pixolo {

// Thrown when the program does what no test could answer, such as an unanswered question.
struct HeadlessError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct JournalEntry {
    enum class Kind { box, beep, launch } kind;
    BoxStyle style = BoxStyle::ok;
    std::string title{}, text{};
    Answer answer = Answer::ok;
    std::vector<std::string> words{};  // a program start: the program, then its arguments
};

struct HeadlessDrive {
    DriveInfo info;
    bool ready = true;
};

class HeadlessDesktop : public Desktop, public FaultInjector {
public:
    HeadlessDesktop();
    ~HeadlessDesktop() override;

    // What the test sets up.
    void set_screen(int width_pixels, int height_pixels);
    void add_drive(HeadlessDrive drive);
    void queue_answer(Answer answer) { answers_.push_back(answer); }
    // The `count` calls of `op` after the next `after` fail with `kind`.
    void fail(Operation op, ErrorKind kind, int count, int after = 0);
    // Runs the test's own steps while `form` is modal; returns once `form` has closed.
    void set_modal_driver(std::function<void(Form&)> driver) { modal_driver_ = std::move(driver); }
    // Runs the test's own steps as a message box takes its answer: input that reaches the
    // program together with the key that closes the box.
    void set_box_driver(std::function<void(const JournalEntry&)> driver) { box_driver_ = std::move(driver); }

    // What the test reads.
    std::deque<JournalEntry>& journal() { return journal_; }
    const std::deque<Answer>& answers() const { return answers_; }
    std::int64_t now() const { return now_; }
    // Nothing while the clipboard is empty.
    const std::optional<ClipContent>& clipboard() const { return clipboard_; }

    // Lets `ms` of virtual time pass; due timers tick in order.
    void wait(std::int64_t ms);
    // Lets time pass, one due timer at a time, until `done` holds; false when no timer is
    // armed to make progress, or after `limit_ms`.
    bool wait_until(const std::function<bool()>& done, std::int64_t limit_ms);

    void window_loaded(Form& form) override;
    void window_shown(Form&) override {}
    void window_unloaded(Form& form) override;
    void control_changed(Control& control, Prop prop) override;
    void run_modal(Form& form) override;
    void end_program() override;

    Answer message_box(std::string_view text, BoxStyle style, std::string_view title) override;
    void beep() override;
    ScreenSize screen_size() const override { return screen_; }
    std::vector<DriveInfo> drives() const override;
    Status drive_ready(const DriveInfo& drive) const override;
    Status launch(const std::vector<std::string>& words) override;
    Status clear_clipboard() override;
    Status put_picture(const Picture& picture, std::optional<std::int16_t> format,
                       const std::string& source_path) override;

    std::optional<ErrorKind> next_failure(Operation op) override;

private:
    struct ArmedTimer {
        Control* timer;
        std::int64_t due;
        std::uint64_t order;  // ties fall due in the order the timers were armed
    };
    void arm(Control& timer);
    void disarm(const Control& timer);
    ArmedTimer* next_due();

    std::deque<JournalEntry> journal_;
    std::deque<Answer> answers_;
    std::vector<HeadlessDrive> drives_;
    std::map<Operation, std::deque<std::optional<ErrorKind>>> failures_;  // nothing: that call runs
    std::vector<ArmedTimer> timers_;
    std::uint64_t armed_count_ = 0;
    std::int64_t now_ = 0;
    ScreenSize screen_;
    std::optional<ClipContent> clipboard_;
    std::function<void(Form&)> modal_driver_;
    std::function<void(const JournalEntry&)> box_driver_;
};

}  // namespace pixolo
