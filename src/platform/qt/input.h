#pragma once
// User input from Qt, handed to the window system.

#include <type_traits>

#include "platform/ui/desktop.h"

namespace pixolo {

// Runs `input`, a call of the window system's. `end_program` unwinds the program's handlers
// with ProgramEnded, which stops here, short of Qt's own frames. The input counts as taken
// then: a view must not put back what the program refused, since its window has closed.
template <class Input>
auto give(Input&& input) -> decltype(input())
{
    try {
        return input();
    } catch (const ProgramEnded&) {
        if constexpr (!std::is_void_v<decltype(input())>)
            return true;
    }
}

}  // namespace pixolo
