#pragma once
// What a decoder reads: bytes in memory, or a file read a block at a time into a buffer that
// stays in the processor's cache. A large bitmap is decoded from its file as it is read, so
// no copy of the whole file is made, written to memory and read back; several decoded at
// once share the memory's bandwidth with nothing but the file's own bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picture/decoder/byte_reader.h"

namespace pixolo::picture {

// An open file that inputs read from. A read that finds the file shorter than the input's
// size, or cannot read it, marks it: the bytes a decode saw were not the file as loaded.
struct InputFile {
    int descriptor = -1;
    bool fell_short = false;
};

class Input {
public:
    // Bytes in memory, all of them at hand.
    explicit Input(Bytes bytes) : size_(bytes.size()), head_(bytes) {}
    // The first `size` bytes of `file`; `read_already` holds the first of them if the caller
    // has read them, and they are not read again.
    Input(InputFile& file, std::size_t size, Bytes read_already = {});

    std::size_t size() const { return size_; }

    // The bytes from `offset` on, at most `count` of them, as an input of their own.
    Input slice(std::size_t offset, std::size_t count = SIZE_MAX) const;
    // The same input reading from its file no more than each read asks for, a page at least:
    // for headers that lie here and there in a file, of which a load reads nothing else.
    Input sparing() const;

    // Up to `count` bytes at `offset`, fewer where the input ends. What an earlier read gave
    // stays valid until the next read of this input; a copy of the input reads on its own.
    Bytes read(std::size_t offset, std::size_t count);
    Bytes read_all() { return read(0, size_); }

private:
    Bytes read_from_file(std::size_t offset, std::size_t count);

    InputFile* file_ = nullptr;
    std::size_t origin_ = 0;  // where in the file this input starts
    std::size_t size_ = 0;
    Bytes head_;  // the first bytes, held by whoever made the input
    std::vector<std::uint8_t> buffer_;
    std::size_t buffer_at_ = 0;  // the offset of the buffer's first byte
    bool sparing_ = false;       // reads a page at least from the file, not a block
};

}  // namespace pixolo::picture
