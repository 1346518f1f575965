#include "platform/picture/bmp/huffman.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/picture/bmp/t4_codes.h"

namespace pixolo::picture {

namespace {

// The code words of one colour by the next 13 bits of the stream: a code of n bits fills every
// entry that starts with it.
struct Entry {
    std::uint16_t run = 0;
    std::uint8_t length = 0;  // 0: no code fills the entry
};
using CodeTable = std::array<Entry, std::size_t{1} << t4::longest_code>;

struct Codes {
    CodeTable table{};
    bool prefix_free = true;  // no code filled an entry another had filled
};

constexpr void enter(Codes& codes, const t4::CodeWord& code)
{
    const int free_bits = t4::longest_code - code.length;
    const std::size_t first = std::size_t(code.bits) << free_bits;
    for (std::size_t i = first; i < first + (std::size_t{1} << free_bits); ++i) {
        codes.prefix_free &= codes.table[i].length == 0;
        codes.table[i] = Entry{code.run, code.length};
    }
}

constexpr Codes codes_of(std::span<const t4::CodeWord> own_codes)
{
    Codes codes;
    for (const t4::CodeWord& code : own_codes)
        enter(codes, code);
    for (const t4::CodeWord& code : t4::shared_make_up_codes)
        enter(codes, code);
    return codes;
}

// No code word of a run starts with eight zeros: they begin an EOL, with its fill.
constexpr int end_of_line_zeros = 8;

// Whether every pattern but an EOL's begins a code, so that each read moves the stream on.
constexpr bool leaves_no_gap(const CodeTable& table)
{
    for (std::size_t bits = 0; bits < table.size(); ++bits) {
        if (bits >> (t4::longest_code - end_of_line_zeros) != 0 && table[bits].length == 0)
            return false;
    }
    return true;
}

constexpr Codes white_codes = codes_of(t4::white_codes);
constexpr Codes black_codes = codes_of(t4::black_codes);
static_assert(white_codes.prefix_free && black_codes.prefix_free, "a code word is the start of another");
static_assert(leaves_no_gap(white_codes.table) && leaves_no_gap(black_codes.table), "bits that begin no code");

// The stream's bits from the high bit of each byte down; past its end they read as zeros.
class BitReader {
public:
    explicit BitReader(Bytes data) : data_(data), size_(data.size() * 8) {}

    std::size_t remaining() const { return size_ - std::min(position_, size_); }

    // The next `count` bits (at most 16) as a number, the first of them highest.
    std::uint32_t peek(int count) const
    {
        const std::size_t byte = position_ / 8;
        std::uint32_t window = 0;
        for (std::size_t i = byte; i < byte + 3; ++i)
            window = window << 8 | (i < data_.size() ? data_[i] : 0);
        return window >> (24 - count - int(position_ % 8)) & ((1u << count) - 1);
    }

    void skip(std::size_t count) { position_ += count; }

    // Skips zero bits, whole zero bytes at a time; false when the stream ends first.
    bool skip_zeros()
    {
        while (remaining() > 0) {
            if (position_ % 8 == 0 && data_[position_ / 8] == 0)
                position_ += 8;
            else if (peek(1) == 0)
                ++position_;
            else
                return true;
        }
        return false;
    }

private:
    Bytes data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

enum class Code { run, end_of_line, out_of_data };

struct Read {
    Code code;
    int run = 0;
};

class HuffmanExpander {
public:
    HuffmanExpander(Bytes stream, const HuffmanLayout& layout, RowSink& sink)
        : reader_(stream), layout_(layout), sink_(sink), row_(std::size_t(layout.width))
    {
    }

    HuffmanEnd run()
    {
        for (int line = 0; line < layout_.height; ++line) {
            const auto end = paint_line();
            sink_.row(layout_.height - 1 - line, row_.data());
            if (end)
                return *end;
        }
        return HuffmanEnd::last_row;
    }

private:
    // One line, white run first; what ended the picture in it, if anything.
    std::optional<HuffmanEnd> paint_line()
    {
        std::fill(row_.begin(), row_.end(), 0);
        int x = 0;
        bool black = false;
        while (x < layout_.width) {
            const Read read = read_run(black);
            if (read.code == Code::end_of_line && x == 0 && !black)
                continue;  // the EOL before the line
            if (read.code == Code::end_of_line)
                return std::nullopt;
            if (read.code == Code::out_of_data)
                return HuffmanEnd::out_of_data;
            const int end = x + std::min(read.run, layout_.width - x);
            std::fill(row_.begin() + x, row_.begin() + end, black ? layout_.black : layout_.white);
            x = end;
            black = !black;
        }
        return std::nullopt;
    }

    // Make-up codes, then a terminating one; the run is clipped at the width, which it can only
    // pass by being clipped there.
    Read read_run(bool black)
    {
        int run = 0;
        for (;;) {
            const Read read = read_code(black);
            if (read.code != Code::run)
                return read;
            run = std::min(run + read.run, layout_.width);
            if (read.run <= t4::largest_terminating_run)
                return {Code::run, run};
        }
    }

    Read read_code(bool black)
    {
        if (reader_.remaining() == 0)
            return {Code::out_of_data};
        if (reader_.peek(end_of_line_zeros) == 0) {
            if (!reader_.skip_zeros())
                return {Code::out_of_data};
            reader_.skip(1);
            return {Code::end_of_line};
        }
        const Entry entry = (black ? black_codes : white_codes).table[reader_.peek(t4::longest_code)];
        if (entry.length > reader_.remaining())
            return {Code::out_of_data};
        reader_.skip(entry.length);
        return {Code::run, entry.run};
    }

    BitReader reader_;
    const HuffmanLayout& layout_;
    RowSink& sink_;
    std::vector<Argb> row_;
};

}  // namespace

HuffmanEnd huffman_expand(Bytes stream, const HuffmanLayout& layout, RowSink& sink)
{
    return HuffmanExpander(stream, layout, sink).run();
}

}  // namespace pixolo::picture
