// The run-length expander on streams of a few bytes, one case per escape and edge rule, for
// each of RLE8, RLE4 and RLE24.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/picture/bmp/rle.h"
#include "text_sink.h"

namespace pixolo::picture {
namespace {

// Palette index i is the colour 0xff0000ii, so a delivered pixel shows which index it came from.
PaletteTable index_palette()
{
    PaletteTable palette;
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xff000000 | Argb(i);
    return palette;
}

// A pixel as the hex digit of the index it came from, '.' when transparent.
char index_digit(Argb pixel)
{
    return pixel >> 24 == 0 ? '.' : "0123456789abcdef"[pixel & 0x0f];
}

struct RleCase {
    std::string name;
    RleLayout layout;
    std::vector<std::uint8_t> stream;
    std::vector<std::string> picture;  // top row first
    RleEnd end;
};

class RleExpandCase : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleExpandCase, PaintsThePicture)
{
    const RleCase& c = GetParam();
    TextSink sink(c.layout.width, c.layout.height, index_digit);
    const RleEnd end = rle_expand(c.stream, c.layout, index_palette(), sink);
    EXPECT_EQ(sink.rows(), c.picture);
    EXPECT_EQ(end, c.end);
}

constexpr RleLayout rle8_4x1{4, 1, 8}, rle8_4x2{4, 2, 8}, rle8_2x1{2, 1, 8};

const RleCase rle_cases[] = {
    {"encoded_run_paints_count_pixels", rle8_4x1, {0x03, 0x05, 0x00, 0x01}, {"555."}, RleEnd::end_of_bitmap},
    {"end_of_line_moves_up_a_row", rle8_4x2, {0x02, 0x01, 0x00, 0x00, 0x04, 0x02, 0x00, 0x01}, {"2222", "11.."},
        RleEnd::end_of_bitmap},
    {"end_of_bitmap_ignores_what_follows", rle8_4x1, {0x01, 0x01, 0x00, 0x01, 0x04, 0x02}, {"1..."},
        RleEnd::end_of_bitmap},
    {"delta_skips_pixels_which_stay_transparent", rle8_4x2, {0x01, 0x01, 0x00, 0x02, 0x02, 0x01, 0x01, 0x03, 0x00, 0x01},
        {"...3", "1..."}, RleEnd::end_of_bitmap},
    {"delta_within_the_row", rle8_4x1, {0x01, 0x01, 0x00, 0x02, 0x02, 0x00, 0x01, 0x03, 0x00, 0x01}, {"1..3"},
        RleEnd::end_of_bitmap},
    {"delta_past_the_last_row_ends_the_picture", rle8_4x2, {0x01, 0x01, 0x00, 0x02, 0x00, 0x05, 0x01, 0x02},
        {"....", "1..."}, RleEnd::past_last_row},
    {"delta_past_the_row_end_drops_the_rest_of_the_row", rle8_4x1, {0x00, 0x02, 0x09, 0x00, 0x01, 0x07, 0x00, 0x01},
        {"...."}, RleEnd::end_of_bitmap},
    {"absolute_run_of_odd_length_is_padded", rle8_4x1, {0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x01, 0x04, 0x00, 0x01},
        {"1234"}, RleEnd::end_of_bitmap},
    {"absolute_run_of_even_length_is_not_padded", rle8_4x1, {0x00, 0x04, 0x01, 0x02, 0x03, 0x04, 0x00, 0x01}, {"1234"},
        RleEnd::end_of_bitmap},
    {"encoded_run_past_the_row_end_is_clipped_not_wrapped", rle8_4x2, {0x06, 0x05, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01},
        {"1...", "5555"}, RleEnd::end_of_bitmap},
    {"pixels_past_the_row_end_are_dropped_until_the_line_ends", rle8_4x2, {0x06, 0x05, 0x01, 0x01, 0x00, 0x01},
        {"....", "5555"}, RleEnd::end_of_bitmap},
    {"absolute_run_past_the_row_end_is_clipped", rle8_2x1, {0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x01}, {"12"},
        RleEnd::end_of_bitmap},
    {"end_of_line_after_the_last_row_ends_the_picture", rle8_2x1, {0x02, 0x01, 0x00, 0x00, 0x02, 0x02}, {"11"},
        RleEnd::past_last_row},
    {"data_ending_mid_row_delivers_the_row_as_it_stands", rle8_4x2, {0x04, 0x01, 0x00, 0x00, 0x02, 0x02}, {"22..", "1111"},
        RleEnd::out_of_data},
    {"absolute_run_cut_short_is_dropped", rle8_4x1, {0x01, 0x01, 0x00, 0x04, 0x02, 0x03}, {"1..."}, RleEnd::out_of_data},
    {"delta_cut_short_ends_the_data", rle8_4x1, {0x01, 0x01, 0x00, 0x02, 0x01}, {"1..."}, RleEnd::out_of_data},
    {"lone_byte_is_out_of_data", rle8_2x1, {0x05}, {".."}, RleEnd::out_of_data},
    {"empty_stream_is_out_of_data", rle8_2x1, {}, {".."}, RleEnd::out_of_data},
    {"rle4_encoded_run_alternates_the_two_nibbles", {5, 1, 4}, {0x05, 0x12, 0x00, 0x01}, {"12121"},
        RleEnd::end_of_bitmap},
    {"rle4_encoded_run_of_two_equal_nibbles_is_one_colour", {5, 1, 4}, {0x04, 0x77, 0x00, 0x01}, {"7777."},
        RleEnd::end_of_bitmap},
    {"rle4_absolute_run_reads_high_nibbles_first_padded_to_16_bits", {5, 1, 4},
        {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x00, 0x01}, {"12345"}, RleEnd::end_of_bitmap},
    {"rle4_absolute_run_of_two_bytes_is_not_padded", {3, 1, 4}, {0x00, 0x03, 0x12, 0x30, 0x00, 0x01}, {"123"},
        RleEnd::end_of_bitmap},
    {"rle4_run_past_the_row_end_is_clipped", {3, 1, 4}, {0x09, 0xab, 0x00, 0x01}, {"aba"}, RleEnd::end_of_bitmap},
    // RLE24 pixels are blue, green, red: a digit is the low nibble of blue.
    {"rle24_encoded_run_is_blue_green_red", {4, 1, 24}, {0x03, 0x01, 0x22, 0x33, 0x00, 0x01}, {"111."},
        RleEnd::end_of_bitmap},
    {"rle24_absolute_run_of_odd_count_is_padded", {4, 1, 24},
        {0x00, 0x03, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01},
        {"1234"}, RleEnd::end_of_bitmap},
    {"rle24_absolute_run_of_even_count_is_not_padded", {4, 1, 24},
        {0x00, 0x04, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01}, {"1234"},
        RleEnd::end_of_bitmap},
    {"rle24_delta_and_line_ends_as_in_rle8", {4, 2, 24},
        {0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x02, 0x01, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, {"...3", "1..."},
        RleEnd::end_of_bitmap},
    {"rle24_run_past_the_row_end_is_clipped", {2, 1, 24}, {0x05, 0x07, 0x00, 0x00, 0x00, 0x01}, {"77"},
        RleEnd::end_of_bitmap},
    {"rle24_run_cut_short_is_out_of_data", {2, 1, 24}, {0x02, 0x05, 0x00}, {".."}, RleEnd::out_of_data},
    {"rle24_absolute_run_cut_short_is_dropped", {4, 1, 24}, {0x01, 0x01, 0x00, 0x00, 0x00, 0x03, 0x02, 0x00, 0x00},
        {"1..."}, RleEnd::out_of_data},
};

INSTANTIATE_TEST_SUITE_P(Rle, RleExpandCase, ::testing::ValuesIn(rle_cases),
    [](const auto& info) { return info.param.name; });

// Whatever the bytes, the expander ends, stays inside the picture and delivers each row at
// most once (the sink checks the last two; the sanitizer build checks the row buffer).
TEST(RleExpand, ArbitraryBytesStayInsideThePicture)
{
    std::uint32_t state = 1;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> stream(64);
        for (auto& byte : stream) {
            state = state * 1664525 + 1013904223;  // a linear congruential generator
            byte = std::uint8_t(state >> 24) % 8;  // small values: escapes and short runs are frequent
        }
        const RleLayout layout{1 + round % 7, 1 + round % 5, std::array{8, 4, 24}[std::size_t(round % 3)]};
        TextSink sink(layout.width, layout.height, index_digit);
        rle_expand(stream, layout, index_palette(), sink);
    }
}

}  // namespace
}  // namespace pixolo::picture
