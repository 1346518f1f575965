#pragma once
// Area-averaging downscaling fed row by row: a picture can be drawn small while it decodes,
// without ever holding it at full size. Each destination pixel is the mean of the source
// area it covers, weighted exactly by how much of each source pixel falls inside it.

#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/picture/row_sink.h"

namespace pixolo::picture {

class BoxScaleSink : public RowSink {
public:
    // The size to scale to; neither side may exceed the source's.
    explicit BoxScaleSink(QSize target) : target_(target) {}

    void begin(int width, int height) override;
    void row(int y, const Argb* pixels) override;

    // The scaled picture (Format_ARGB32_Premultiplied). Rows the source never delivered
    // are transparent.
    QImage take();

private:
    // The source columns a destination column covers: `first` and `last` in part, by
    // these many units, and every column between them whole.
    struct ColumnSpan {
        int first, last;
        std::uint32_t first_weight, last_weight;
    };
    // A destination row while source rows fall into it.
    struct Pending {
        int row;
        std::int64_t received;  // coverage so far; complete at the source height
        std::vector<std::uint64_t> sums;
    };

    void sum_across_opaque(const Argb* pixels);
    void sum_across_with_alpha(const Argb* pixels);
    Pending& pending(int destination_row);
    void add_to(int destination_row, std::uint32_t weight);
    void finish(Pending& pending);

    QSize target_;
    int width_ = 0, height_ = 0;
    QImage image_;
    std::vector<ColumnSpan> spans_;
    std::vector<std::uint64_t> across_;  // the current row summed across, 4 channels a column
    std::vector<Pending> pending_;
};

// A whole picture reduced to `size`, which neither side of the picture may be smaller than.
QImage box_scaled(const QImage& image, QSize size);

}  // namespace pixolo::picture
