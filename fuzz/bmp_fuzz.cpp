// libFuzzer target for the BMP decoder: each input as a file, in memory and read from a file
// as a large bitmap is (the two must agree), as an OS/2 bitmap array of such files, and its
// bytes after the file header as a headerless bitmap, plain and as an icon's image; a file
// that decodes is also drawn smaller, as a cell draws it, by every form of the pixel loops
// this processor runs.

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

#include "harness.h"
#include "platform/picture/bmp/bitmap_array.h"
#include "platform/picture/bmp/bmp.h"
#include "platform/picture/pixels/box_scale.h"

using namespace pixolo::picture;
using namespace pixolo::picture::fuzz;

namespace {

void draw_small(Bytes file, const BmpInfo& info)
{
    const QSize small(std::max(1, info.width / 3), std::max(1, info.height / 2));
    for (const PixelLoops& loops : pixel_loop_variants()) {
        if (!loops.runs_here())
            continue;
        BoxScaleSink scaled(small, loops);
        bmp_decode(file, fuzz_limits(), scaled);
        scaled.take();
    }
}

// The bytes as a file, read through its descriptor with nothing read beforehand.
void decode_from_a_file(Bytes bytes, const Decoded<BmpInfo>& in_memory, const CheckingSink& memory_sink)
{
    static const int descriptor = memfd_create("bmp_fuzz", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        std::abort();
    InputFile file{descriptor};
    CheckingSink sink;
    const auto decoded = bmp_decode(Input(file, bytes.size()), fuzz_limits(), sink);
    if (file.fell_short || !same_answer(decoded, in_memory) || !sink.same_rows(memory_sink))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Limits limits = fuzz_limits();
    const Bytes file(data, size);
    CheckingSink file_sink;
    const auto decoded = bmp_decode(file, limits, file_sink);
    file_sink.check(decoded);
    if (!same_answer(bmp_read_info(file, limits), decoded))
        std::abort();
    decode_from_a_file(file, decoded, file_sink);
    if (decoded)
        draw_small(file, *decoded);

    CheckingSink array_sink;
    const auto array = bitmap_array_decode(file, limits, array_sink);
    array_sink.check(array);
    if (!same_answer(bitmap_array_read_info(file, limits), array))
        std::abort();

    const Bytes dib = file.subspan(size < 14 ? size : 14);
    for (const bool icon : {false, true}) {
        CheckingSink dib_sink;
        const auto result = dib_decode(dib, DibOptions{icon}, limits, dib_sink);
        dib_sink.check(result);
        if (!same_answer(dib_read_info(dib, DibOptions{icon}, limits), result))
            std::abort();
    }
    return 0;
}
