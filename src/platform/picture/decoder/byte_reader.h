#pragma once
// The one way decoders read their input: little-endian fields, one by one, with every read
// checked against the end. Reading past the end yields zeros and marks the reader failed,
// so a decoder reads a group of fields and checks once.

#include <cstddef>
#include <cstdint>
#include <span>

namespace pixolo::picture {

using Bytes = std::span<const std::uint8_t>;

class ByteReader {
public:
    explicit ByteReader(Bytes data) : data_(data) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // The next `count` bytes, or an empty span (and failure) when fewer are left.
    Bytes bytes(std::size_t count);
    void skip(std::size_t count) { bytes(count); }
    // Moves to an absolute offset; past the end fails.
    void seek(std::size_t offset);

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return data_.size() - position_; }
    bool failed() const { return failed_; }
    Bytes data() const { return data_; }

private:
    bool take(std::size_t count);

    Bytes data_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace pixolo::picture
