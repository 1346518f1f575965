#pragma once

#include <string>
#include <string_view>

namespace pixolo {

// The file name without its last four characters, the dot and a three-letter extension.
std::string base_name(std::string_view name);

}  // namespace pixolo
