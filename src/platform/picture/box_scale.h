#pragma once
// Area-averaging downscaling fed row by row: a picture can be drawn small while it decodes,
// without ever holding it at full size. Each destination pixel is the mean of the source
// area it covers, weighted exactly by how much of each source pixel falls inside it.

#include <QImage>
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
    // One destination row while source rows fall into it.
    struct Pending {
        int row;
        int received;  // source coverage so far, in units of 1/target height of a source row
        std::vector<float> sums;
    };
    void scale_across(const Argb* pixels);
    Pending& pending(int destination_row);
    void add_to(int destination_row, int weight);
    void finish(Pending& pending);

    QSize target_;
    int width_ = 0, height_ = 0;
    QImage image_;
    std::vector<int> first_column_;  // for each source column, the destination column it starts in
    std::vector<int> first_weight_;  // and how much of it falls there, in units of 1/target width
    std::vector<float> across_;      // the current source row scaled across, premultiplied
    std::vector<Pending> pending_;
};

}  // namespace pixolo::picture

namespace pixolo::picture {

// A whole picture reduced to `size`, which neither side of the picture may be smaller than.
QImage box_scaled(const QImage& image, QSize size);

}  // namespace pixolo::picture
