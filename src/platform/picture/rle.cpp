#include "platform/picture/rle.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pixolo::picture {

namespace {

// The row being painted and the stream's position in the picture. Positions never pass the
// row's end, so no run, however long or frequent, can write outside the row or overflow.
class RleCanvas {
public:
    RleCanvas(const RleLayout& layout, const PaletteTable& palette, RowSink& sink)
        : layout_(layout), palette_(palette), sink_(sink), row_(std::size_t(layout.width), 0)
    {
    }

    bool finished() const { return file_row_ >= layout_.height; }

    // `count` pixels alternating between two indices, clipped at the row's end.
    void paint_run(int count, std::uint8_t first, std::uint8_t second)
    {
        const int end = x_ + std::min(count, layout_.width - x_);
        for (int i = 0; x_ < end; ++i)
            row_[std::size_t(x_++)] = palette_[i % 2 == 0 ? first : second];
    }

    // `count` pixels of one colour, clipped at the row's end.
    void paint_colour_run(int count, Argb colour)
    {
        const int end = x_ + std::min(count, layout_.width - x_);
        std::fill(row_.begin() + x_, row_.begin() + end, colour);
        x_ = end;
    }

    void end_line() { move(-x_, 1); }

    void move(int dx, int dy)
    {
        if (dy > 0) {
            deliver_row();
            file_row_ += std::min(dy, layout_.height - file_row_);
            std::fill(row_.begin(), row_.end(), 0);
        }
        x_ += std::min(dx, layout_.width - x_);
    }

    RleEnd end(RleEnd reason)
    {
        if (!finished())
            deliver_row();
        return reason;
    }

private:
    void deliver_row() { sink_.row(layout_.height - 1 - file_row_, row_.data()); }

    const RleLayout& layout_;
    const PaletteTable& palette_;
    RowSink& sink_;
    std::vector<Argb> row_;
    int x_ = 0;
    int file_row_ = 0;
};

class RleExpander {
public:
    RleExpander(Bytes stream, const RleLayout& layout, const PaletteTable& palette, RowSink& sink)
        : reader_(stream), four_bit_(layout.bits_per_pixel == 4), direct_(layout.bits_per_pixel == 24),
          canvas_(layout, palette, sink)
    {
    }

    RleEnd run()
    {
        while (!canvas_.finished()) {
            if (const auto end = step())
                return canvas_.end(*end);
        }
        return RleEnd::past_last_row;
    }

private:
    // One group of the stream; the end it reached, if any.
    std::optional<RleEnd> step()
    {
        const std::uint8_t count = reader_.u8();
        const std::uint8_t value = reader_.u8();
        if (reader_.failed())
            return RleEnd::out_of_data;
        if (count > 0 && direct_)
            return colour_run(count, value);
        if (count > 0)
            encoded_run(count, value);
        else if (value == 0)
            canvas_.end_line();
        else if (value == 1)
            return RleEnd::end_of_bitmap;
        else if (value == 2)
            return delta();
        else if (direct_)
            return absolute_colours(value);
        else
            return absolute_run(value);
        return std::nullopt;
    }

    // RLE24's encoded run: its colour's blue is the group's second byte.
    std::optional<RleEnd> colour_run(int count, std::uint8_t blue)
    {
        const Argb green = reader_.u8(), red = reader_.u8();
        if (reader_.failed())
            return RleEnd::out_of_data;
        canvas_.paint_colour_run(count, 0xff000000 | red << 16 | green << 8 | blue);
        return std::nullopt;
    }

    std::optional<RleEnd> absolute_colours(int count)
    {
        const Bytes colours = reader_.bytes(std::size_t(count) * 3);
        if (reader_.failed())
            return RleEnd::out_of_data;
        reader_.skip(colours.size() % 2);
        for (std::size_t i = 0; i < colours.size(); i += 3)
            canvas_.paint_colour_run(1, 0xff000000 | Argb(colours[i + 2]) << 16 | Argb(colours[i + 1]) << 8 | colours[i]);
        return std::nullopt;
    }

    void encoded_run(int count, std::uint8_t value)
    {
        if (four_bit_)
            canvas_.paint_run(count, value >> 4, value & 0x0f);
        else
            canvas_.paint_run(count, value, value);
    }

    std::optional<RleEnd> delta()
    {
        const int dx = reader_.u8();
        const int dy = reader_.u8();
        if (reader_.failed())
            return RleEnd::out_of_data;
        canvas_.move(dx, dy);
        return std::nullopt;
    }

    // The indices follow the escape, padded to a 16-bit boundary.
    std::optional<RleEnd> absolute_run(int count)
    {
        const std::size_t size = four_bit_ ? std::size_t(count + 1) / 2 : std::size_t(count);
        const Bytes indices = reader_.bytes(size);
        if (reader_.failed())
            return RleEnd::out_of_data;
        reader_.skip(size % 2);
        for (int i = 0; i < count; ++i)
            canvas_.paint_run(1, index_at(indices, i), 0);
        return std::nullopt;
    }

    std::uint8_t index_at(Bytes indices, int i) const
    {
        if (!four_bit_)
            return indices[std::size_t(i)];
        const std::uint8_t pair = indices[std::size_t(i / 2)];
        return i % 2 == 0 ? pair >> 4 : pair & 0x0f;
    }

    ByteReader reader_;
    bool four_bit_;
    bool direct_;  // RLE24: colours, not indices
    RleCanvas canvas_;
};

}  // namespace

RleEnd rle_expand(Bytes stream, const RleLayout& layout, const PaletteTable& palette, RowSink& sink)
{
    return RleExpander(stream, layout, palette, sink).run();
}

}  // namespace pixolo::picture
