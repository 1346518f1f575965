#pragma once
// What a scenario can read of the program: control properties and program variables, in the
// words of the scenario language.

#include <optional>
#include <string>

#include "app/application.h"

namespace pixolo::scenario {

// The property's value as scenario files write it; Failure when the control has no such property.
std::string read_property(const Program& program, const Control& control, const std::string& property);

// The program variable's value; Failure when the program has no variable of that name.
std::string read_variable(const Application& application, const std::string& name);

// "empty", or what the clipboard holds as "KIND WxH": bitmap or metafile, its natural size.
std::string clipboard_text(const std::optional<ClipContent>& clipboard);

// Numbers compare by value, everything else by its text.
bool same_value(const std::string& expected, const std::string& actual);

}  // namespace pixolo::scenario
