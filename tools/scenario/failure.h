#pragma once

#include <stdexcept>

namespace pixolo::scenario {

// A line whose expectation does not hold, or that names what the program does not have.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace pixolo::scenario
