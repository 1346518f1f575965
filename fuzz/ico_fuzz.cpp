// libFuzzer target for the icon decoder: the chosen entry's header parse and decode must
// agree, and the decode must keep the sink's promises.

#include "harness.h"
#include "platform/picture/ico/ico.h"

using namespace pixolo::picture;
using namespace pixolo::picture::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Limits limits = fuzz_limits();
    const Bytes file(data, size);
    CheckingSink sink;
    const auto decoded = ico_decode(file, limits, sink);
    sink.check(decoded);
    if (!same_answer(ico_read_info(file, limits), decoded))
        std::abort();
    return 0;
}
