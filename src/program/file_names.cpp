#include "program/file_names.h"

namespace pixolo {

std::string base_name(std::string_view name)
{
    return std::string(name.substr(0, name.size() < 4 ? 0 : name.size() - 4));
}

}  // namespace pixolo
