#include "platform/picture/pixels/row_sink.h"

#include "platform/picture/pixels/pixel_loops.h"

namespace pixolo::picture {

void RowSink::bgr24_row(int y, Bytes triplets)
{
    converted_.resize(triplets.size() / 3);
    pixel_loops().argb_from_bgr24(triplets, converted_.data());
    row(y, converted_.data());
}

void RowSink::indexed8_row(int y, Bytes indices, const PaletteTable& palette)
{
    converted_.resize(indices.size());
    pixel_loops().argb_from_indexed8(indices, palette, converted_.data());
    row(y, converted_.data());
}

}  // namespace pixolo::picture
