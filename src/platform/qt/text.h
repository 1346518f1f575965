#pragma once
// Strings are UTF-8 in the model and UTF-16 in Qt.

#include <string_view>

#include <QString>

namespace pixolo {

inline QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace pixolo
