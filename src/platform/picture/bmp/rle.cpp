#include "platform/picture/bmp/rle.h"

#include <algorithm>
#include <vector>

namespace pixolo::picture {

namespace {

constexpr Argb opaque_black = 0xff000000;

// The stream's groups painted into the row as they come. The position in the row is passed
// from run to run rather than kept in the object, so that it stays in a register: the row's
// stores could otherwise change it, as far as the compiler knows. Positions never pass the
// row's end, so no run, however long or frequent, can write outside the row or overflow.
class RleExpander {
public:
    RleExpander(Bytes stream, const RleLayout& layout, const PaletteTable& palette, RowSink& sink)
        : reader_(stream), layout_(layout), palette_(palette), sink_(sink), four_bit_(layout.bits_per_pixel == 4),
          direct_(layout.bits_per_pixel == 24), row_(std::size_t(layout.width), 0)
    {
    }

    RleEnd run()
    {
        int x = 0;
        while (file_row_ < layout_.height) {
            const Bytes group = reader_.bytes(2);
            if (group.empty())
                return end(RleEnd::out_of_data);
            const std::uint8_t count = group[0], value = group[1];
            if (count > 0 && direct_) {
                const Bytes green_red = reader_.bytes(2);  // the group's second byte is blue
                if (green_red.empty())
                    return end(RleEnd::out_of_data);
                x = fill(x, count, opaque_black | Argb(green_red[1]) << 16 | Argb(green_red[0]) << 8 | value);
            } else if (count > 0) {
                x = encoded_run(x, count, value);
            } else if (value == 0) {
                x = move(x, -x, 1);  // end of line
            } else if (value == 1) {
                return end(RleEnd::end_of_bitmap);
            } else if (value == 2) {
                const Bytes delta = reader_.bytes(2);
                if (delta.empty())
                    return end(RleEnd::out_of_data);
                x = move(x, delta[0], delta[1]);
            } else {
                const Bytes pixels = reader_.bytes(absolute_bytes(value));
                if (pixels.empty())
                    return end(RleEnd::out_of_data);
                reader_.skip(pixels.size() % 2);  // padded to a 16-bit boundary
                x = absolute_run(x, value, pixels);
            }
        }
        return RleEnd::past_last_row;
    }

private:
    // Where a run of `count` pixels from x ends once clipped at the row's end.
    int clipped_end(int x, int count) const { return x + std::min(count, layout_.width - x); }

    int fill(int x, int count, Argb colour)
    {
        const int end = clipped_end(x, count);
        std::fill(row_.data() + x, row_.data() + end, colour);
        return end;
    }

    // RLE4 alternates the two nibbles' colours, high first; RLE8 repeats one.
    int encoded_run(int x, int count, std::uint8_t value)
    {
        const Argb first = palette_[four_bit_ ? value >> 4 : value];
        const Argb second = palette_[four_bit_ ? value & 0x0f : value];
        if (first == second)
            return fill(x, count, first);
        const int end = clipped_end(x, count);
        Argb* const row = row_.data();
        for (int i = x; i < end; ++i)
            row[i] = (i - x) % 2 == 0 ? first : second;
        return end;
    }

    std::size_t absolute_bytes(int count) const
    {
        return direct_ ? 3 * std::size_t(count) : four_bit_ ? std::size_t(count + 1) / 2 : std::size_t(count);
    }

    int absolute_run(int x, int count, Bytes pixels)
    {
        const int end = clipped_end(x, count);
        Argb* const row = row_.data();
        for (int i = 0; i < end - x; ++i)
            row[x + i] = colour_at(pixels, std::size_t(i));
        return end;
    }

    // An absolute run's pixel i: an index (RLE4: a nibble, high first) or, in RLE24, a colour.
    Argb colour_at(Bytes pixels, std::size_t i) const
    {
        if (direct_)
            return opaque_black | Argb(pixels[3 * i + 2]) << 16 | Argb(pixels[3 * i + 1]) << 8 | pixels[3 * i];
        if (!four_bit_)
            return palette_[pixels[i]];
        const std::uint8_t pair = pixels[i / 2];
        return palette_[i % 2 == 0 ? pair >> 4 : pair & 0x0f];
    }

    // dx pixels right and dy rows up; a row left behind goes to the sink and the next starts
    // transparent.
    int move(int x, int dx, int dy)
    {
        if (dy > 0) {
            deliver_row();
            file_row_ += std::min(dy, layout_.height - file_row_);
            std::fill(row_.begin(), row_.end(), 0);
        }
        return clipped_end(x, dx);
    }

    RleEnd end(RleEnd reason)
    {
        deliver_row();
        return reason;
    }

    void deliver_row() { sink_.row(layout_.height - 1 - file_row_, row_.data()); }

    ByteReader reader_;
    const RleLayout& layout_;
    const PaletteTable& palette_;
    RowSink& sink_;
    bool four_bit_;
    bool direct_;  // RLE24: colours, not indices
    std::vector<Argb> row_;
    int file_row_ = 0;
};

}  // namespace

RleEnd rle_expand(Bytes stream, const RleLayout& layout, const PaletteTable& palette, RowSink& sink)
{
    return RleExpander(stream, layout, palette, sink).run();
}

}  // namespace pixolo::picture
