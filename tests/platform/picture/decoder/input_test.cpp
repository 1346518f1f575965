// A decoder's input from a real file read a block at a time agrees with the same bytes in
// memory wherever a read falls: in the head, across its end, across blocks, at and past the
// end, and in a slice; and a file shorter than it was said to be is noticed.

#include "platform/picture/decoder/input.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/posix.h"

namespace pixolo::picture {
namespace {

std::vector<std::uint8_t> numbered_bytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(i % 251);  // a prime: no block size lines up with it
    return bytes;
}

class FileInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("BYTES").toStdString();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        descriptor = Descriptor(open(path.c_str(), O_RDONLY));
        ASSERT_TRUE(descriptor.valid());
        file.descriptor = descriptor.get();
    }

    std::vector<std::uint8_t> expected(const Input& memory, std::size_t offset, std::size_t count)
    {
        Input copy = memory;
        const Bytes read = copy.read(offset, count);
        return {read.begin(), read.end()};
    }

    QTemporaryDir dir;
    std::string path;
    const std::vector<std::uint8_t> bytes = numbered_bytes(700000);
    Descriptor descriptor;
    InputFile file;
};

TEST_F(FileInput, ReadsWhatTheBytesInMemoryHoldWhereverAReadFalls)
{
    const std::size_t head = 1000;
    const struct {
        std::size_t offset, count;
    } reads[] = {
        {0, 10},        {990, 20},      {1000, 5},      {200000, 300000}, {130000, 4000},
        {131000, 2000}, {699990, 100},  {700000, 1},    {900000, 10},     {0, 700000},
        {5, SIZE_MAX},  {SIZE_MAX, 1},
    };
    for (const auto [slice_at, slice_size] : {std::pair<std::size_t, std::size_t>{0, SIZE_MAX}, {999, 500000}}) {
        const Input memory = Input(Bytes(bytes)).slice(slice_at, slice_size);
        Input input = Input(file, bytes.size(), Bytes(bytes).first(head)).slice(slice_at, slice_size);
        EXPECT_EQ(input.size(), memory.size());
        for (const auto& [offset, count] : reads) {
            SCOPED_TRACE("slice at " + std::to_string(slice_at) + ", " + std::to_string(count) + " at " +
                         std::to_string(offset));
            const Bytes read = input.read(offset, count);
            EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.end()), expected(memory, offset, count));
        }
    }
    EXPECT_FALSE(file.fell_short);
}

// Cut after it was opened: what is left is read, and the input knows the rest is missing.
TEST_F(FileInput, NoticesAFileCutShort)
{
    Input input(file, bytes.size(), Bytes(bytes).first(1000));
    ASSERT_EQ(truncate(path.c_str(), 300000), 0);
    EXPECT_EQ(input.read(100000, 1000).size(), 1000u);
    EXPECT_FALSE(file.fell_short);
    EXPECT_EQ(input.read(299000, 2000).size(), 1000u);
    EXPECT_TRUE(file.fell_short);
}

}  // namespace
}  // namespace pixolo::picture
