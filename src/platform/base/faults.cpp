#include "platform/base/faults.h"

namespace pixolo {

namespace {
FaultInjector* current_injector = nullptr;
}

void set_fault_injector(FaultInjector* injector) { current_injector = injector; }

std::optional<ErrorKind> injected_failure(Operation op)
{
    if (!current_injector)
        return std::nullopt;
    return current_injector->next_failure(op);
}

}  // namespace pixolo
