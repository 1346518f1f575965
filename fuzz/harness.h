#pragma once
// What every decoder's fuzz target shares: small limits, so each input stays cheap, and a
// sink that aborts when a decoder breaks a promise of row_sink.h.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture::fuzz {

// Begun at most once and before any row; rows inside the picture, each at most once, every
// pixel of a row readable.
class CheckingSink : public RowSink {
public:
    void begin(int width, int height) override
    {
        if (begun_ || width <= 0 || height <= 0)
            std::abort();
        begun_ = true;
        width_ = width;
        delivered_.assign(std::size_t(height), false);
    }

    void row(int y, const Argb* pixels) override
    {
        if (!begun_ || y < 0 || std::size_t(y) >= delivered_.size() || delivered_[std::size_t(y)])
            std::abort();
        delivered_[std::size_t(y)] = true;
        for (int x = 0; x < width_; ++x)
            checksum_ += pixels[x];
    }

    // A decode succeeded exactly when it began the sink, at the size it reports.
    template <class Info>
    void check(const Decoded<Info>& result) const
    {
        if (bool(result) != begun_ || (result && (result->width != width_ || std::size_t(result->height) != delivered_.size())))
            std::abort();
    }

    // What two decodes of the same picture must agree on: the rows delivered and their pixels.
    bool same_rows(const CheckingSink& other) const
    {
        return delivered_ == other.delivered_ && checksum_ == other.checksum_;
    }

private:
    bool begun_ = false;
    int width_ = 0;
    std::vector<bool> delivered_;
    Argb checksum_ = 0;
};

inline Limits fuzz_limits()
{
    Limits limits;
    limits.max_width = limits.max_height = 1024;
    limits.max_decoded_bytes = 4u << 20;
    return limits;
}

// The header parse alone must give the same answer as the decode.
template <class Info>
bool same_answer(const Decoded<Info>& info, const Decoded<Info>& decoded)
{
    if (bool(info) != bool(decoded))
        return false;
    return info ? info->width == decoded->width && info->height == decoded->height
                : info.failure().reason == decoded.failure().reason;
}

}  // namespace pixolo::picture::fuzz
