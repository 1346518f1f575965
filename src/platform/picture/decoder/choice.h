#pragma once
// Choosing one picture of several, as icons and OS/2 bitmap arrays do.

#include <algorithm>
#include <optional>
#include <span>

namespace pixolo::picture {

// The index of the candidate of the lowest rank, the earliest of equals; nothing when empty.
template <class Candidate, class Rank>
std::optional<std::size_t> lowest_ranked(std::span<const Candidate> candidates, Rank rank)
{
    if (candidates.empty())
        return std::nullopt;
    const auto best = std::min_element(candidates.begin(), candidates.end(),
                                       [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
    return static_cast<std::size_t>(best - candidates.begin());
}

}  // namespace pixolo::picture
