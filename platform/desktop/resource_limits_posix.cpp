/*
 * Raises the soft limit on open descriptors to the hard one, then reports that limit and the soft
 * address-space limit, which is only read.
 */
#include "platform/desktop/resource_limits.h"

#include <sys/resource.h>

namespace {

std::optional<std::uint64_t> Finite(rlim_t value) {
    if (value == RLIM_INFINITY) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(value);
}

}  // namespace

TResourceLimits RaisedResourceLimits() {
    TResourceLimits limits;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        if (files.rlim_cur != files.rlim_max) {
            rlimit raised = files;
            raised.rlim_cur = files.rlim_max;
            if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
                // Taken over only once setrlimit succeeds; after a refusal the old soft limit is
                // reported.
                files = raised;
            }
        }
        limits.descriptors = Finite(files.rlim_cur);
    }
    rlimit memory{};
    if (getrlimit(RLIMIT_AS, &memory) == 0) {
        limits.addressSpace = Finite(memory.rlim_cur);
    }
    return limits;
}
