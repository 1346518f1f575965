#pragma once
// Every limit a decoder enforces, in one place. A picture beyond them is refused from its
// header, before anything is allocated, as "out of memory". Tests and fuzzers pass smaller ones.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pixolo::picture {

struct Limits {
    std::int64_t max_width = 65535;                // pixels
    std::int64_t max_height = 65535;               // pixels
    std::size_t max_decoded_bytes = 512u << 20;    // the decoded picture, 4 bytes a pixel
    std::size_t max_file_bytes = 1u << 30;         // a file read whole to be decoded
    std::size_t max_palette_entries = 256;         // a longer palette is read no further
    std::size_t max_profile_bytes = 4u << 20;      // a larger colour profile is not applied
    std::size_t max_icon_entries = 512;            // entries of one icon directory
    std::size_t max_array_entries = 512;           // bitmaps of one OS/2 bitmap array
    std::size_t max_metafile_objects = 4096;       // the object table of a metafile
    std::size_t max_metafile_records = 1u << 20;   // records played from one metafile
    std::uint64_t max_metafile_work = 64u << 20;   // one drawing of a metafile (budget_canvas.h)
    std::size_t max_save_depth = 64;               // SaveDC nesting
};

inline constexpr Limits default_limits{};

// Size arithmetic that cannot wrap: nothing when the result does not fit.
std::optional<std::size_t> checked_mul(std::size_t a, std::size_t b);
std::optional<std::size_t> checked_add(std::size_t a, std::size_t b);

// Whether a picture of this many pixels fits the limits once decoded at 4 bytes a pixel.
bool fits_limits(std::int64_t width, std::int64_t height, const Limits& limits);

// The limits without those on the picture's size, for reading the sizes of a file's pictures
// to choose one: the limits apply to the picture chosen.
Limits sizing_only(Limits limits);

}  // namespace pixolo::picture
