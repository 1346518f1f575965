#include "encode/fax_encoder.h"

#include <algorithm>

#include "platform/picture/bmp/t4_codes.h"

namespace pixolo::encode {

namespace {

namespace t4 = picture::t4;

class BitWriter {
public:
    void put(const t4::CodeWord& code)
    {
        for (int bit = code.length - 1; bit >= 0; --bit) {
            if (used_ % 8 == 0)
                out_.push_back(0);
            out_.back() |= std::uint8_t((code.bits >> bit & 1) << (7 - used_ % 8));
            ++used_;
        }
    }

    Encoded take() { return std::move(out_); }

private:
    Encoded out_;
    std::size_t used_ = 0;
};

const t4::CodeWord& code_for(std::span<const t4::CodeWord> codes, int run)
{
    return *std::find_if(codes.begin(), codes.end(), [run](const t4::CodeWord& c) { return c.run == run; });
}

// Make-up codes of 2560 while the run needs them, one more make-up code for the multiple of
// 64 left, then the terminating code.
void put_run(BitWriter& writer, int run, bool black)
{
    const std::span<const t4::CodeWord> own = black ? std::span(t4::black_codes) : std::span(t4::white_codes);
    for (; run >= 2560 + 64; run -= 2560)
        writer.put(code_for(t4::shared_make_up_codes, 2560));
    const int make_up = run / 64 * 64;
    if (make_up > 0)
        writer.put(make_up <= 1728 ? code_for(own, make_up) : code_for(t4::shared_make_up_codes, make_up));
    writer.put(code_for(own, run - make_up));
}

void put_line(BitWriter& writer, const std::vector<std::uint8_t>& line)
{
    writer.put(t4::end_of_line);
    bool black = false;  // a line starts with a white run, of no pixels when its first is black
    for (auto at = line.begin(); at != line.end(); black = !black) {
        const auto end = std::find(at, line.end(), std::uint8_t(black ? 0 : 1));
        put_run(writer, int(end - at), black);
        at = end;
    }
}

}  // namespace

Encoded encode_t4_lines(std::span<const std::vector<std::uint8_t>> lines)
{
    BitWriter writer;
    for (const auto& line : lines)
        put_line(writer, line);
    for (int i = 0; i < 6; ++i)
        writer.put(t4::end_of_line);
    return writer.take();
}

}  // namespace pixolo::encode
