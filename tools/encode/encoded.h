#pragma once
// Our test encoders write pictures as byte vectors; callers save them or decode them.

#include <cstdint>
#include <vector>

namespace pixolo::encode {

using Encoded = std::vector<std::uint8_t>;

}  // namespace pixolo::encode
