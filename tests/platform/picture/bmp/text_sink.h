#pragma once
// A row sink that keeps the picture as text, for expanders tested on streams of a few bytes:
// rows top first, a character a pixel as the test names it; rows never delivered stay dots.
// Delivering a row twice or outside the picture is a failure.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

class TextSink : public RowSink {
public:
    using Letter = char (*)(Argb pixel);

    TextSink(int width, int height, Letter letter)
        : width_(width), letter_(letter), rows_(std::size_t(height), std::string(std::size_t(width), '.'))
    {
    }

    void begin(int, int) override {}

    void row(int y, const Argb* pixels) override
    {
        ASSERT_TRUE(y >= 0 && y < int(rows_.size())) << "row " << y << " is outside the picture";
        EXPECT_TRUE(delivered_.insert(y).second) << "row " << y << " was delivered twice";
        for (int x = 0; x < width_; ++x)
            rows_[std::size_t(y)][std::size_t(x)] = letter_(pixels[x]);
    }

    const std::vector<std::string>& rows() const { return rows_; }

private:
    int width_;
    Letter letter_;
    std::vector<std::string> rows_;
    std::set<int> delivered_;
};

}  // namespace pixolo::picture
