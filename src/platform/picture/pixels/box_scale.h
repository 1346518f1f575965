#pragma once
// Area-averaging downscaling fed row by row: a picture can be drawn small while it decodes,
// without ever holding it at full size. Each destination pixel is the mean of the source
// area it covers, weighted exactly by how much of each source pixel falls inside it.

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/picture/pixels/canvas.h"
#include "platform/picture/pixels/pixel_loops.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

class BoxScaleSink : public RowSink {
public:
    // The widest and tallest source the sums are exact for: the decoders' limits.
    static constexpr int max_source_side = 65535;

    // The size to scale to; neither side may exceed the source's. The loops are the
    // processor's best unless a test asks for others. The sink makes a picture of its own.
    explicit BoxScaleSink(QSize target, const PixelLoops& loops = pixel_loops()) : loops_(&loops), target_(target) {}
    // Into `canvas`, the target itself, which other sinks may be filling bands of at once.
    // Its rows are unwritten from the start, so that complete clears them even where no
    // picture began.
    explicit BoxScaleSink(Canvas canvas, const PixelLoops& loops = pixel_loops())
        : loops_(&loops), target_(canvas.size()), canvas_(canvas), own_picture_(false),
          written_(std::size_t(canvas.size().height()), false)
    {
    }

    void begin(int width, int height) override;
    void row(int y, const Argb* pixels) override;
    void bgr24_row(int y, Bytes triplets) override;
    void indexed8_row(int y, Bytes indices, const PaletteTable& palette) override;

    // From now on, only these destination rows: those of the source rows that cover them
    // (rows_wanted) are summed into them, and no other destination row is written. The sums
    // are exact, so bands drawn apart and joined are the picture drawn in one pass.
    void keep_to(RowBand destination_rows) { band_ = destination_rows; }
    RowBand rows_wanted() override;

    // Writes what the source delivered: rows it left partly delivered keep what they have, as
    // a mean over the full area; rows it never delivered are transparent.
    void complete();
    // The scaled picture (Format_ARGB32_Premultiplied), complete; null for a canvas's sink.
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
    QImage image_;  // the sink's own picture
    Canvas canvas_;
    bool own_picture_ = true;
    bool fits_canvas_ = true;  // the source is of the size the canvas was made for
    RowBand band_;
    int width_ = 0, height_ = 0;
    std::vector<ColumnSpan> columns_;
    std::vector<std::uint32_t> across_;  // the current row summed across, 4 lanes a column
    std::vector<Pending> pending_;
    std::vector<std::vector<std::uint64_t>> spare_sums_;  // finished rows' buffers, for the next rows
    std::vector<bool> written_;  // by destination row
    std::optional<Divisor> divisor_;
    std::optional<PackedPalette> palette_;
};

// A whole picture reduced to `size`, which neither side of the picture may be smaller than.
QImage box_scaled(const QImage& image, QSize size);

}  // namespace pixolo::picture
