#pragma once
// A bitmap's embedded colour profile (PROFILE_EMBEDDED in a V5 header), applied with Qt's
// colour spaces: each row is converted to sRGB as it is delivered, so the picture takes no
// second pass over its pixels.

#include <QColorTransform>
#include <optional>
#include <vector>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

// The conversion from the profile's colour space to sRGB; nothing where there is none to
// make (an sRGB profile) or Qt cannot read the profile (QColorSpace reads RGB profiles of
// primaries and tone curves).
std::optional<QColorTransform> conversion_to_srgb(Bytes icc_profile);

// Hands each row, converted, to the sink it wraps, which sees the picture as if it were sRGB.
// Rows of palette indices keep their form: the palette, the same for every row, is converted
// once instead.
class SrgbSink : public RowSink {
public:
    SrgbSink(RowSink& sink, QColorTransform to_srgb) : sink_(sink), to_srgb_(std::move(to_srgb)) {}

    void begin(int width, int height) override;
    void row(int y, const Argb* pixels) override;
    void bgr24_row(int y, Bytes triplets) override;
    void indexed8_row(int y, Bytes indices, const PaletteTable& palette) override;
    RowBand rows_wanted() override { return sink_.rows_wanted(); }

private:
    // Converts `converted_` in place; `opaque` rows are converted as such, which is quicker.
    void convert(bool opaque);

    RowSink& sink_;
    QColorTransform to_srgb_;
    std::vector<Argb> converted_;
    std::optional<PaletteTable> converted_palette_;
};

}  // namespace pixolo::picture
