// libFuzzer target for the icon decoder: the chosen entry's header parse and decode must
// agree, but for a PNG entry whose chunks are sound and whose pixels, with those of every
// entry after it, do not decode: the decode alone finds that. It must keep the sink's promises. Read from a file as a large icon's load
// reads it, by its headers alone, the choice must be the one in memory wherever it is a
// bitmap entry or a refusal: only a PNG entry is left to its decode.

#include <sys/mman.h>
#include <unistd.h>

#include "harness.h"
#include "platform/picture/ico/ico.h"

using namespace pixolo::picture;
using namespace pixolo::picture::fuzz;

namespace {

// The bytes as a file, read through its descriptor with nothing read beforehand.
void choose_from_a_file(Bytes bytes, const Decoded<IcoInfo>& in_memory)
{
    static const int descriptor = memfd_create("ico_fuzz", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        std::abort();
    InputFile file{descriptor};
    const auto chosen = ico_read_info(Input(file, bytes.size()), fuzz_limits());
    if (file.fell_short || (!(chosen && chosen->png) && !same_answer(chosen, in_memory)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Limits limits = fuzz_limits();
    const Bytes file(data, size);
    CheckingSink sink;
    const auto decoded = ico_decode(file, limits, sink);
    sink.check(decoded);
    const auto chosen = ico_read_info(file, limits);
    const bool no_entry_draws = chosen && chosen->png && !decoded;
    if (!no_entry_draws && !same_answer(chosen, decoded))
        std::abort();
    choose_from_a_file(file, decoded);
    return 0;
}
