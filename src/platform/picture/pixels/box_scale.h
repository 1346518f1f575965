#pragma once
// Area-averaging downscaling fed row by row: a picture can be drawn small while it decodes,
// without ever holding it at full size. Each destination pixel is the mean of the source
// area it covers, weighted exactly by how much of each source pixel falls inside it.

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/picture/pixels/pixel_loops.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

class BoxScaleSink : public RowSink {
public:
    // The widest and tallest source the sums are exact for: the decoders' limits.
    static constexpr int max_source_side = 65535;

    // The size to scale to; neither side may exceed the source's. The loops are the
    // processor's best unless a test asks for others.
    explicit BoxScaleSink(QSize target, const PixelLoops& loops = pixel_loops()) : loops_(&loops), target_(target) {}

    void begin(int width, int height) override;
    void row(int y, const Argb* pixels) override;
    void bgr24_row(int y, Bytes triplets) override;
    void indexed8_row(int y, Bytes indices, const PaletteTable& palette) override;

    // The scaled picture (Format_ARGB32_Premultiplied). Rows the source never delivered
    // are transparent.
    QImage take();

private:
    // A destination row while source rows fall into it.
    struct Pending {
        int row;
        std::int64_t received;  // coverage so far; complete at the source height
        std::vector<std::uint64_t> sums;
    };

    Spans spans() const { return {columns_, static_cast<std::uint32_t>(target_.width()), static_cast<std::uint32_t>(width_)}; }
    void sum_across_with_alpha(const Argb* pixels);
    void add_across(int y, std::uint32_t premultiplied);
    Pending& pending(int destination_row);
    void add_to(int destination_row, std::uint32_t weight, std::uint32_t premultiplied);
    void finish(Pending& pending);

    const PixelLoops* loops_;
    QSize target_;
    int width_ = 0, height_ = 0;
    QImage image_;
    std::vector<ColumnSpan> columns_;
    std::vector<std::uint32_t> across_;  // the current row summed across, 4 lanes a column
    std::vector<Pending> pending_;
    std::vector<std::vector<std::uint64_t>> spare_sums_;  // finished rows' buffers, for the next rows
    std::optional<Divisor> divisor_;
    std::optional<PackedPalette> palette_;
};

// A whole picture reduced to `size`, which neither side of the picture may be smaller than.
QImage box_scaled(const QImage& image, QSize size);

}  // namespace pixolo::picture
