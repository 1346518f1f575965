#pragma once
// The seam through which tests make platform operations fail. Production code installs no
// injector, so every operation runs for real.

#include <optional>

#include "platform/base/error.h"

namespace pixolo {

// `copy_write` is each block a copy writes, so that a test can make a copy fail half-way.
enum class Operation { load, read_ini, save, copy, copy_write, remove, launch, clipboard, drive };

class FaultInjector {
public:
    virtual ~FaultInjector() = default;
    // The failure the next call of `op` must report, or nothing to let it run.
    virtual std::optional<ErrorKind> next_failure(Operation op) = 0;
};

// Installs the injector every platform operation consults; nullptr removes it.
void set_fault_injector(FaultInjector* injector);
std::optional<ErrorKind> injected_failure(Operation op);

}  // namespace pixolo
