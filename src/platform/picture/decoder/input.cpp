/*
 * Serves a byte range from the head in memory, else from the buffer of the last file read, else
 * from the file itself. Offsets count from the input's own start, and ranges are clipped to its
 * size.
 */
#include "platform/picture/decoder/input.h"

#include <algorithm>

#include "platform/base/posix.h"

namespace pixolo::picture {

namespace {

// Rows enough to make each system call worth its cost, few enough that the buffer and a
// decoder's work stay within one core's cache while six decode side by side.
constexpr std::size_t block_bytes = 128 << 10;
constexpr std::size_t page_bytes = 4 << 10;

}  // namespace

Input::Input(InputFile& file, std::size_t size, Bytes read_already)
    : file_(&file), size_(size), head_(read_already.first(std::min(read_already.size(), size)))
{
}

Input Input::slice(std::size_t offset, std::size_t count) const
{
    Input part = *this;
    // The old buffer's offsets count from the old start, so the slice must not look in it.
    part.buffer_.clear();
    part.buffer_at_ = 0;
    offset = std::min(offset, size_);
    part.origin_ = origin_ + offset;
    part.size_ = std::min(count, size_ - offset);
    part.head_ = head_.subspan(std::min(offset, head_.size()));
    part.head_ = part.head_.first(std::min(part.head_.size(), part.size_));
    return part;
}

Input Input::sparing() const
{
    Input sparing = *this;
    sparing.sparing_ = true;
    return sparing;
}

Bytes Input::read(std::size_t offset, std::size_t count)
{
    offset = std::min(offset, size_);
    count = std::min(count, size_ - offset);
    if (count == 0)
        return {};
    // An input over memory has a head as long as its size, so it returns here and never needs its
    // null file_.
    if (offset + count <= head_.size())
        return head_.subspan(offset, count);
    if (offset >= buffer_at_ && offset + count <= buffer_at_ + buffer_.size())
        return Bytes(buffer_).subspan(offset - buffer_at_, count);
    return read_from_file(offset, count);
}

Bytes Input::read_from_file(std::size_t offset, std::size_t count)
{
    // With 4000 bytes left, a sparing read of 16 loads those 4000, not a page of 4096.
    const std::size_t wanted = std::min(std::max(count, sparing_ ? page_bytes : block_bytes), size_ - offset);
    buffer_.resize(wanted);
    buffer_at_ = offset;
    const auto got = read_at(file_->descriptor, buffer_.data(), wanted, origin_ + offset);
    if (!got || *got < wanted) {
        // Copies and slices share this InputFile, so a shortfall in one marks it for them all.
        file_->fell_short = true;
        buffer_.resize(got.value_or(0));
    }
    return Bytes(buffer_).first(std::min(count, buffer_.size()));
}

}  // namespace pixolo::picture
