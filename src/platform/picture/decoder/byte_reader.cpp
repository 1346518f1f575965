#include "platform/picture/decoder/byte_reader.h"

namespace pixolo::picture {

bool ByteReader::take(std::size_t count)
{
    if (failed_ || count > remaining()) {
        failed_ = true;
        return false;
    }
    position_ += count;
    return true;
}

std::uint8_t ByteReader::u8()
{
    return take(1) ? data_[position_ - 1] : 0;
}

std::uint16_t ByteReader::u16()
{
    if (!take(2))
        return 0;
    return static_cast<std::uint16_t>(data_[position_ - 2] | data_[position_ - 1] << 8);
}

std::uint32_t ByteReader::u32()
{
    if (!take(4))
        return 0;
    const auto* p = &data_[position_ - 4];
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

Bytes ByteReader::bytes(std::size_t count)
{
    if (!take(count))
        return {};
    return data_.subspan(position_ - count, count);
}

void ByteReader::seek(std::size_t offset)
{
    if (failed_ || offset > data_.size()) {
        failed_ = true;
        return;
    }
    position_ = offset;
}

}  // namespace pixolo::picture
