/*
 * Compares the given limits with the least values the program starts with and gathers every
 * shortfall into one phrase, so that a user sees both at once.
 */
#include "platform/desktop/resource_limits.h"

#include "platform/translation.h"

std::optional<std::string> ResourceLimitsProblem(const TResourceLimits& limits) {
    std::string problem;
    // Puts "; " only between parts, never before the first.
    const auto add = [&problem](const std::string& part) {
        problem += (problem.empty() ? "" : "; ") + part;
    };
    // An unset limit counts as enough, and so does one equal to the minimum: 32 descriptors pass,
    // 31 do not.
    if (limits.descriptors && *limits.descriptors < kLeastDescriptors) {
        add(Substitute(Translate("CommandLine",
                                 "too few file descriptors: the limit is %1, and the program "
                                 "needs at least %2 (ulimit -n)"),
                       {LocaleInteger(static_cast<long long>(*limits.descriptors)),
                        LocaleInteger(static_cast<long long>(kLeastDescriptors))}));
    }
    // The division rounds down, so a limit one byte short of 256 MiB shows as 262143 KiB against
    // the 262144 needed.
    if (limits.addressSpace && *limits.addressSpace < kLeastAddressSpace) {
        // In KiB, the unit of ulimit -v.
        add(Substitute(Translate("CommandLine",
                                 "too little address space: the limit is %1 KiB, and the "
                                 "program needs at least %2 KiB (ulimit -v)"),
                       {LocaleInteger(static_cast<long long>(*limits.addressSpace / 1024)),
                        LocaleInteger(static_cast<long long>(kLeastAddressSpace / 1024))}));
    }
    if (problem.empty()) {
        return std::nullopt;
    }
    return problem;
}
