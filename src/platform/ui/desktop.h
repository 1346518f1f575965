#pragma once
// The services a handler needs from the screen, with two implementations: the Qt desktop
// for users and the headless desktop for tests. The first group of calls is the binding,
// through which the control model tells the desktop what to mirror.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/system/drives.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/control.h"

namespace pixolo {

class Form;

enum class BoxStyle { ok = 0, yes_no = 4 };
enum class Answer { ok = 1, yes = 6, no = 7 };

struct ScreenSize {
    Twips width, height;
};

// What the window system's `end_program` throws: every handler between it and the desktop's
// own event dispatch unwinds, and none goes on as if the program still ran.
struct ProgramEnded {};

class Desktop {
public:
    virtual ~Desktop() = default;

    // The binding. A window's widgets exist from `window_loaded` to `window_unloaded`.
    virtual void window_loaded(Form& form) = 0;
    virtual void window_shown(Form& form) = 0;
    virtual void window_unloaded(Form& form) = 0;
    virtual void control_changed(Control& control, Prop prop) = 0;
    // Runs events until `form` is no longer open; `form` is already loaded and shown.
    virtual void run_modal(Form& form) = 0;
    // The program is over: every window goes, and the event loops, if any, are told to end.
    virtual void end_program() = 0;

    virtual Answer message_box(std::string_view text, BoxStyle style, std::string_view title) = 0;
    virtual void beep() = 0;
    virtual ScreenSize screen_size() const = 0;
    virtual std::vector<DriveInfo> drives() const = 0;
    // Whether the drive's root can be read.
    virtual Status drive_ready(const DriveInfo& drive) const = 0;
    // Starts a program without a shell: words[0] is the program, the rest its arguments.
    virtual Status launch(const std::vector<std::string>& words) = 0;

    virtual Status clear_clipboard() = 0;
    // Puts the picture with a format, clip_bitmap or clip_own_kind, or with none (its own
    // kind), and beside it the file it came from; fails when the picture cannot be given in
    // that form (clip_content).
    virtual Status put_picture(const Picture& picture, std::optional<std::int16_t> format,
                               const std::string& source_path) = 0;
};

}  // namespace pixolo
