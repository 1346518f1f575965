#include "state.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "failure.h"
#include "platform/base/numbers.h"

namespace pixolo::scenario {

namespace {

const std::set<Kind> lists = {Kind::list_box, Kind::combo_box, Kind::drive_list, Kind::dir_list,
                              Kind::file_list};

std::string yes_no(bool value) { return value ? "True" : "False"; }

std::string color_text(Color color)
{
    return color == window_background ? "window" : std::to_string(color);
}

// "bitmap 640x480": the kind and the natural size in pixels.
std::string sized(const std::string& kind, const Picture& picture)
{
    return kind + " " + format_number(twips_to_pixels(picture.natural_width())) + "x" +
           format_number(twips_to_pixels(picture.natural_height()));
}

std::string picture_text(const Program& program, const Picture& picture)
{
    static const std::map<PictureKind, std::string> kinds = {
        {PictureKind::bitmap, "bitmap"}, {PictureKind::metafile, "metafile"}, {PictureKind::icon, "icon"}};
    if (picture.empty())
        return "none";
    if (picture == program.main.Image5.Picture())
        return "placeholder";
    return sized(kinds.at(picture.kind()), picture);
}

// "List(3)" gives 3; anything else nothing.
std::optional<int> list_index(const std::string& property)
{
    if (!property.starts_with("List(") || !property.ends_with(")"))
        return std::nullopt;
    int index = -1;
    const char* begin = property.data() + 5;
    const char* end = property.data() + property.size() - 1;
    const auto [stop, error] = std::from_chars(begin, end, index);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return index;
}

struct PropertyReader {
    std::set<Kind> kinds;  // empty: every kind has it
    std::function<std::string(const Program&, const Control&)> read;
};

const std::map<std::string, PropertyReader>& property_readers()
{
    using P = const Program&;
    using C = const Control&;
    static const std::map<std::string, PropertyReader> readers = {
        {"Caption", {{Kind::window, Kind::button, Kind::label, Kind::menu, Kind::menu_item},
                     [](P, C c) { return c.Caption(); }}},
        {"Text", {{Kind::text_box, Kind::combo_box}, [](P, C c) { return c.Text(); }}},
        {"Enabled", {{}, [](P, C c) { return yes_no(c.Enabled); }}},
        {"Visible", {{}, [](P, C c) { return yes_no(c.Visible); }}},
        {"BackColor", {{}, [](P, C c) { return color_text(c.BackColor); }}},
        {"Left", {{}, [](P, C c) { return format_number(c.Left); }}},
        {"Top", {{}, [](P, C c) { return format_number(c.Top); }}},
        {"Width", {{}, [](P, C c) { return format_number(c.Width); }}},
        {"Height", {{}, [](P, C c) { return format_number(c.Height); }}},
        {"ListCount", {lists, [](P, C c) { return std::to_string(c.ListCount()); }}},
        {"ListIndex", {lists, [](P, C c) { return std::to_string(c.ListIndex); }}},
        {"FileName", {{Kind::file_list}, [](P, C c) { return c.FileName(); }}},
        {"Path", {{Kind::dir_list, Kind::file_list}, [](P, C c) { return c.Path(); }}},
        {"Pattern", {{Kind::file_list}, [](P, C c) { return c.Pattern(); }}},
        {"Drive", {{Kind::drive_list}, [](P, C c) { return c.Drive(); }}},
        {"Value", {{Kind::hscroll_bar}, [](P, C c) { return std::to_string(c.Value); }}},
        {"Interval", {{Kind::timer}, [](P, C c) { return std::to_string(c.Interval); }}},
        {"Picture", {{Kind::image, Kind::picture_box}, [](P p, C c) { return picture_text(p, c.Picture); }}},
    };
    return readers;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : "|") + item;
    return text;
}

using VariableReader = std::function<std::string(const Application&)>;

const std::map<std::string, VariableReader>& variable_readers()
{
    using P = const Application&;
    auto number = [](auto member) { return [member](P a) { return std::to_string(member(a)); }; };
    static const std::map<std::string, VariableReader> readers = {
        {"view_mode", number([](P a) { return a.program.view_mode; })},
        {"next_index", number([](P a) { return a.program.page.next_index; })},
        {"added_singly", number([](P a) { return a.program.page.added_singly; })},
        {"dir_loaded_once", number([](P a) { return a.program.page.dir_loaded_once; })},
        {"page_paths", [](P a) { return joined(a.program.page.page_paths()); }},
        {"selected_cell", number([](P a) { return a.program.page.selected_cell; })},
        {"selected_path", [](P a) { return a.program.page.selected_path; }},
        {"selection_off", number([](P a) { return a.program.page.selection_off; })},
        {"copy_cancelled", number([](P a) { return a.move_copy.copy_cancelled; })},
        {"same_dir", number([](P a) { return a.move_copy.same_dir; })},
        {"browse_target", number([](P a) { return a.settings_dialog.browse_target; })},
        {"clip_format", number([](P a) { return a.program.settings.clip_format; })},
        {"show_index", number([](P a) { return a.show.show_index; })},
        {"show_stopped", [](P a) { return yes_no(a.show.show_stopped); }},
        {"settings.picture_program", [](P a) { return a.program.settings.picture_program; }},
        {"settings.icon_program", [](P a) { return a.program.settings.icon_program; }},
        {"settings.show_interval", [](P a) { return a.program.settings.show_interval; }},
        {"settings.start_mode", [](P a) { return a.program.settings.start_mode; }},
        {"settings.clip_format_text", [](P a) { return a.program.settings.clip_format_text; }},
    };
    return readers;
}

std::optional<double> as_number(const std::string& text)
{
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::string read_property(const Program& program, const Control& control, const std::string& property)
{
    if (const auto index = list_index(property)) {
        if (!lists.contains(control.kind))
            throw Failure(control.display_name() + " has no property List");
        if (*index < 0 || *index >= control.ListCount())
            throw Failure(control.display_name() + " has no item " + std::to_string(*index));
        return control.List(*index);
    }
    const auto& readers = property_readers();
    const auto it = readers.find(property);
    if (it == readers.end())
        throw Failure("no property " + property);
    if (!it->second.kinds.empty() && !it->second.kinds.contains(control.kind))
        throw Failure(control.display_name() + " has no property " + property);
    return it->second.read(program, control);
}

std::string read_variable(const Application& application, const std::string& name)
{
    const auto& readers = variable_readers();
    const auto it = readers.find(name);
    if (it == readers.end())
        throw Failure("the program has no variable " + name);
    return it->second(application);
}

std::string clipboard_text(const std::optional<ClipContent>& clipboard)
{
    if (!clipboard)
        return "empty";
    return sized(clipboard->kind == ClipKind::bitmap ? "bitmap" : "metafile", clipboard->picture);
}

bool same_value(const std::string& expected, const std::string& actual)
{
    const auto x = as_number(expected), y = as_number(actual);
    return x && y ? *x == *y : expected == actual;
}

}  // namespace pixolo::scenario
