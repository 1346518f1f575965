// The run-length expander on streams of a few bytes, one case per escape and edge rule.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/picture/rle.h"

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

// The picture as text, top row first: a pixel is its index as a hex digit, '.' when transparent;
// rows never delivered stay dots. Delivering a row twice or outside the picture is a failure.
class TextSink : public RowSink {
public:
    TextSink(int width, int height) : width_(width), rows_(std::size_t(height), std::string(std::size_t(width), '.')) {}

    void begin(int, int) override {}

    void row(int y, const Argb* pixels) override
    {
        ASSERT_TRUE(y >= 0 && y < int(rows_.size())) << "row " << y << " is outside the picture";
        EXPECT_TRUE(delivered_.insert(y).second) << "row " << y << " was delivered twice";
        for (int x = 0; x < width_; ++x)
            rows_[std::size_t(y)][std::size_t(x)] = pixels[x] >> 24 == 0 ? '.' : "0123456789abcdef"[pixels[x] & 0x0f];
    }

    const std::vector<std::string>& rows() const { return rows_; }

private:
    int width_;
    std::vector<std::string> rows_;
    std::set<int> delivered_;
};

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
    TextSink sink(c.layout.width, c.layout.height);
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
    {"rle4_absolute_run_reads_high_nibbles_first_padded_to_16_bits", {5, 1, 4},
        {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x00, 0x01}, {"12345"}, RleEnd::end_of_bitmap},
    {"rle4_absolute_run_of_two_bytes_is_not_padded", {3, 1, 4}, {0x00, 0x03, 0x12, 0x30, 0x00, 0x01}, {"123"},
        RleEnd::end_of_bitmap},
    {"rle4_run_past_the_row_end_is_clipped", {3, 1, 4}, {0x09, 0xab, 0x00, 0x01}, {"aba"}, RleEnd::end_of_bitmap},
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
        const RleLayout layout{1 + round % 7, 1 + round % 5, round % 2 == 0 ? 8 : 4};
        TextSink sink(layout.width, layout.height);
        rle_expand(stream, layout, index_palette(), sink);
    }
}

}  // namespace
}  // namespace pixolo::picture
