// The fax expander of 1-bit OS/2 bitmaps: another writer's stream of every code, our writer's
// lines, and the edge rules on streams of a few codes. The code tables themselves are checked
// where they are built, at compile time: no code starts another, and no bits begin none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode/fax_encoder.h"
#include "platform/picture/bmp/huffman.h"
#include "t4_reference_stream.h"
#include "text_sink.h"

namespace pixolo::picture {
namespace {

constexpr Argb white = 0xffffffff, black = 0xff000000;

char colour_letter(Argb pixel)
{
    return pixel == white ? 'w' : pixel == black ? 'b' : '.';
}

// Lines as text, in the order they are stored, as the picture shows them: the first at the bottom.
std::vector<std::string> bottom_up(std::vector<std::string> lines)
{
    return {lines.rbegin(), lines.rend()};
}

std::string line_of(const std::vector<std::uint8_t>& values)
{
    std::string line;
    for (const std::uint8_t v : values)
        line += v == 0 ? 'w' : 'b';
    return line;
}

std::vector<std::string> expand(std::span<const std::uint8_t> stream, int width, int height, HuffmanEnd* end = nullptr)
{
    TextSink sink(width, height, colour_letter);
    const HuffmanEnd ended = huffman_expand(stream, {width, height, white, black}, sink);
    if (end)
        *end = ended;
    return sink.rows();
}

// Line i: a white run of runs[i], a black run of runs[n - 1 - i], then white to the width; the
// runs are those with codes of their own, and three that take two make-up codes.
std::vector<std::string> t4_reference_lines()
{
    std::vector<int> runs;
    for (int run = 0; run < 64; ++run)
        runs.push_back(run);
    for (int run = 64; run <= 2560; run += 64)
        runs.push_back(run);
    runs.insert(runs.end(), {2561, 2623, 2624});
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto white_run = std::size_t(runs[i]), black_run = std::size_t(runs[runs.size() - 1 - i]);
        lines.push_back(std::string(white_run, 'w') + std::string(black_run, 'b') +
                        std::string(std::size_t(t4_reference_width) - white_run - black_run, 'w'));
    }
    return lines;
}

TEST(HuffmanExpand, ReadsAnotherWritersStreamOfEveryCode)
{
    const auto lines = t4_reference_lines();
    HuffmanEnd end{};
    EXPECT_EQ(expand(t4_reference_stream, t4_reference_width, int(lines.size()), &end), bottom_up(lines));
    EXPECT_EQ(end, HuffmanEnd::last_row);
}

TEST(HuffmanExpand, ReadsWhatOurWriterWrites)
{
    std::uint32_t state = 7;
    for (const int width : {1, 2, 63, 64, 65, 1728, 2560, 2624, 6000}) {
        std::vector<std::vector<std::uint8_t>> lines(5, std::vector<std::uint8_t>(std::size_t(width)));
        std::vector<std::string> text;
        for (auto& line : lines) {
            std::uint8_t value = 0;
            for (std::size_t x = 0; x < line.size(); ++x) {
                state = state * 1664525 + 1013904223;  // a linear congruential generator
                value ^= (state >> 24) % 97 == 0;  // long runs, and now and then short ones
                line[x] = value;
            }
            text.push_back(line_of(line));
        }
        EXPECT_EQ(expand(encode::encode_t4_lines(lines), width, 5), bottom_up(text)) << width;
    }
}

// A stream written as a string of code words, blanks between them for the reader.
std::vector<std::uint8_t> bits(const std::string& codes)
{
    std::vector<std::uint8_t> out;
    int used = 0;
    for (const char c : codes) {
        if (c == ' ')
            continue;
        if (used % 8 == 0)
            out.push_back(0);
        out.back() |= std::uint8_t((c == '1') << (7 - used % 8));
        ++used;
    }
    return out;
}

constexpr const char* eol = "000000000001 ";

struct HuffmanCase {
    std::string name;
    int width, height;
    std::string codes;
    std::vector<std::string> picture;  // top row first
    HuffmanEnd end;
};

class HuffmanExpandCase : public ::testing::TestWithParam<HuffmanCase> {};

TEST_P(HuffmanExpandCase, PaintsThePicture)
{
    const HuffmanCase& c = GetParam();
    HuffmanEnd end{};
    EXPECT_EQ(expand(bits(c.codes), c.width, c.height, &end), c.picture);
    EXPECT_EQ(end, c.end);
}

// White 1 000111, 2 0111, 4 1011, 5 1100, 0 00110101; black 2 11, 3 10, 4 011, 5 0011.
const HuffmanCase huffman_cases[] = {
    {"lines_without_eols", 4, 2, "1011  000111 10", {"wbbb", "wwww"}, HuffmanEnd::last_row},
    {"an_eol_before_each_line_and_six_after_the_last", 4, 2,
        std::string(eol) + "1011 " + eol + "000111 10 " + eol + eol + eol + eol + eol + eol, {"wbbb", "wwww"},
        HuffmanEnd::last_row},
    {"fill_zeros_before_an_eol", 4, 1, "0000000 000000000001 1011", {"wwww"}, HuffmanEnd::last_row},
    {"eight_zeros_and_a_one_are_an_eol", 4, 1, "000000001 1011", {"wwww"}, HuffmanEnd::last_row},
    {"a_line_starting_black_has_a_white_run_of_none", 4, 1, "00110101 011", {"bbbb"}, HuffmanEnd::last_row},
    {"an_eol_within_a_line_ends_the_line", 4, 2, std::string("0111 ") + eol + "1011", {"wwww", "ww.."},
        HuffmanEnd::last_row},
    {"a_run_past_the_width_is_clipped_and_ends_the_line", 3, 2, "0111 0011  000111 11", {"wbb", "wwb"},
        HuffmanEnd::last_row},
    {"data_ending_mid_line_delivers_the_line_as_it_stands", 4, 2, "1011 0111", {"ww..", "wwww"},
        HuffmanEnd::out_of_data},
    {"a_code_cut_short_is_out_of_data", 4, 1, "0111 0", {"ww.."}, HuffmanEnd::out_of_data},
    {"an_eol_without_its_one_is_out_of_data", 4, 2, "1100 00000000 00000000", {"....", "wwww"},
        HuffmanEnd::out_of_data},
    {"an_empty_stream_is_out_of_data", 2, 1, "", {".."}, HuffmanEnd::out_of_data},
};

INSTANTIATE_TEST_SUITE_P(Huffman, HuffmanExpandCase, ::testing::ValuesIn(huffman_cases),
    [](const auto& info) { return info.param.name; });

// Whatever the bytes, the expander ends, stays inside the picture and delivers each row at
// most once.
TEST(HuffmanExpand, ArbitraryBytesStayInsideThePicture)
{
    std::uint32_t state = 3;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> stream(48);
        for (auto& byte : stream) {
            state = state * 1664525 + 1013904223;
            byte = std::uint8_t(state >> 24) & (round % 2 == 0 ? 0xff : 0x0f);  // and many zeros
        }
        TextSink sink(1 + round % 9, 1 + round % 6, colour_letter);
        huffman_expand(stream, {1 + round % 9, 1 + round % 6, white, black}, sink);
    }
}

}  // namespace
}  // namespace pixolo::picture
