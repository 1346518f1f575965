#pragma once
// The five user settings, kept in memory in one record and on disk in pixolo.ini: one value
// a line, CP932, CR LF, in the current directory of the process.

#include <cstdint>
#include <string>

#include "platform/base/error.h"

namespace pixolo {

inline constexpr const char* settings_file_name = "pixolo.ini";

struct Settings {
    std::string picture_program;
    std::string icon_program;
    std::string show_interval;
    std::string start_mode;
    std::string clip_format_text;
    std::int16_t clip_format = 0;  // 2 = bitmap, 0 = the picture's own kind
};

// The five text fields as the program ships them; `clip_format` is converted separately.
void apply_default_settings(Settings& settings);

// Fills the text fields from the first five lines of the file; a shorter file leaves the
// remaining fields as they were. Fails when the file cannot be opened or read.
Status load_settings(Settings& settings);

// Writes the whole file from the record: the five fields and a sixth line of one blank.
Status save_settings(const Settings& settings);

}  // namespace pixolo
