#include "platform/headless/headless_desktop.h"

#include <algorithm>
#include <unistd.h>

#include "platform/system/program.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"

namespace pixolo {

HeadlessDesktop::HeadlessDesktop()
{
    set_screen(1024, 768);
    set_fault_injector(this);
}

HeadlessDesktop::~HeadlessDesktop() { set_fault_injector(nullptr); }

void HeadlessDesktop::set_screen(int width_pixels, int height_pixels)
{
    screen_ = {pixels_to_twips(width_pixels), pixels_to_twips(height_pixels)};
}

void HeadlessDesktop::add_drive(HeadlessDrive drive) { drives_.push_back(std::move(drive)); }

void HeadlessDesktop::fail(Operation op, ErrorKind kind, int count, int after)
{
    auto& queue = failures_[op];
    queue.insert(queue.end(), static_cast<std::size_t>(after), std::nullopt);
    queue.insert(queue.end(), static_cast<std::size_t>(count), kind);
}

std::optional<ErrorKind> HeadlessDesktop::next_failure(Operation op)
{
    auto& queue = failures_[op];
    if (queue.empty())
        return std::nullopt;
    const std::optional<ErrorKind> kind = queue.front();
    queue.pop_front();
    return kind;
}

// --- virtual time ---

void HeadlessDesktop::arm(Control& timer)
{
    disarm(timer);
    if (timer.form.is_open() && timer.Enabled && timer.Interval > 0)
        timers_.push_back({&timer, now_ + timer.Interval, armed_count_++});
}

void HeadlessDesktop::disarm(const Control& timer)
{
    std::erase_if(timers_, [&](const ArmedTimer& t) { return t.timer == &timer; });
}

HeadlessDesktop::ArmedTimer* HeadlessDesktop::next_due()
{
    const auto it = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    return it == timers_.end() ? nullptr : &*it;
}

void HeadlessDesktop::wait(std::int64_t ms)
{
    const std::int64_t until = now_ + ms;
    for (ArmedTimer* due = next_due(); due && due->due <= until; due = next_due()) {
        now_ = due->due;
        Control& timer = *due->timer;
        due->due += timer.Interval;
        due->order = armed_count_++;
        timer.form.windows.tick(timer);
    }
    // A tick may have opened a modal window whose own steps let more time pass.
    now_ = std::max(now_, until);
}

bool HeadlessDesktop::wait_until(const std::function<bool()>& done, std::int64_t limit_ms)
{
    const std::int64_t limit = now_ + limit_ms;
    while (!done()) {
        const ArmedTimer* due = next_due();
        if (!due || due->due > limit)
            return false;
        wait(due->due - now_);
    }
    return true;
}

// --- the binding: only timers need mirroring ---

void HeadlessDesktop::window_loaded(Form& form)
{
    for (const auto& control : form.controls())
        if (control->kind == Kind::timer)
            arm(*control);
}

void HeadlessDesktop::window_unloaded(Form& form)
{
    std::erase_if(timers_, [&](const ArmedTimer& t) { return &t.timer->form == &form; });
}

void HeadlessDesktop::control_changed(Control& control, Prop prop)
{
    if (control.kind == Kind::timer && (prop == Prop::Interval || prop == Prop::Enabled))
        arm(control);
}

void HeadlessDesktop::run_modal(Form& form)
{
    if (modal_driver_)
        modal_driver_(form);
    if (form.is_open())
        throw HeadlessError("modal window " + form.Name + " is open");
}

void HeadlessDesktop::end_program() { timers_.clear(); }

// --- services ---

Answer HeadlessDesktop::message_box(std::string_view text, BoxStyle style, std::string_view title)
{
    Answer answer = Answer::ok;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        if ((answer == Answer::ok) != (style == BoxStyle::ok))
            throw HeadlessError("the queued answer does not fit the box \"" + std::string(text) + "\"");
    } else if (style == BoxStyle::yes_no) {
        throw HeadlessError("unanswered question \"" + std::string(text) + "\"");
    }
    journal_.push_back({JournalEntry::Kind::box, style, std::string(title), std::string(text), answer, {}});
    if (box_driver_)
        box_driver_(journal_.back());
    return answer;
}

void HeadlessDesktop::beep() { journal_.push_back({JournalEntry::Kind::beep, BoxStyle::ok, {}, {}, Answer::ok, {}}); }

std::vector<DriveInfo> HeadlessDesktop::drives() const
{
    std::vector<DriveInfo> infos;
    for (const auto& drive : drives_)
        infos.push_back(drive.info);
    return infos;
}

Status HeadlessDesktop::drive_ready(const DriveInfo& drive) const
{
    if (auto kind = injected_failure(Operation::drive))
        return *kind;
    const auto it = std::find_if(drives_.begin(), drives_.end(),
                                 [&](const HeadlessDrive& d) { return d.info.name == drive.name; });
    const bool ready = it == drives_.end() ? true : it->ready;
    return ready && access(drive.root.c_str(), R_OK | X_OK) == 0 ? Status{} : Status{ErrorKind::other};
}

Status HeadlessDesktop::launch(const std::vector<std::string>& words)
{
    if (auto kind = injected_failure(Operation::launch))
        return *kind;
    if (words.empty() || !system::find_program(words.front()))
        return ErrorKind::other;
    journal_.push_back({JournalEntry::Kind::launch, BoxStyle::ok, {}, {}, Answer::ok, words});
    return {};
}

Status HeadlessDesktop::clear_clipboard()
{
    if (auto kind = injected_failure(Operation::clipboard))
        return *kind;
    clipboard_.reset();
    return {};
}

Status HeadlessDesktop::put_picture(const Picture& picture, std::optional<std::int16_t> format,
                                    const std::string& source_path)
{
    auto content = clip_content(picture, format, source_path);
    if (!content)
        return content.kind();
    clipboard_ = std::move(*content);
    return {};
}

}  // namespace pixolo
