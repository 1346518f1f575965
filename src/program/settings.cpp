#include "program/settings.h"

#include <array>
#include <vector>

#include "platform/system/text_file.h"

namespace pixolo {

namespace {

// The fields in the order of their lines in the file.
template <class Record>
auto fields_by_line(Record& settings)
{
    return std::array{&settings.picture_program, &settings.icon_program, &settings.show_interval,
                      &settings.start_mode, &settings.clip_format_text};
}

}  // namespace

void apply_default_settings(Settings& settings)
{
    settings.picture_program = "PBRUSH";
    settings.icon_program = "ICONEDIT";
    settings.show_interval = "4000";
    settings.start_mode = "BMP";
    settings.clip_format_text = "2";
}

Status load_settings(Settings& settings)
{
    using system::TextFile;
    auto file = TextFile::open(settings_file_name, Operation::read_ini);
    if (!file)
        return file.kind();
    for (std::string* field : fields_by_line(settings)) {
        if (file->at_end())
            break;
        auto line = file->read_line();
        if (!line)
            return line.kind();
        *field = std::move(*line);
    }
    return {};
}

Status save_settings(const Settings& settings)
{
    std::vector<std::string> lines;
    for (const std::string* field : fields_by_line(settings))
        lines.push_back(*field);
    lines.emplace_back(" ");  // the sixth line, always one blank, never read
    return system::replace_text_file(settings_file_name, lines, Operation::save);
}

}  // namespace pixolo
