#pragma once
// The system's limits on the process, looked at before the application object exists: below
// what a window needs, Qt and GLib fail in ways that say nothing (a SIGTRAP, a window that stays
// black, a hang after a thread that could not start), so the program refuses them itself.

#include <cstdint>
#include <optional>
#include <string>

/// The limits the window's start depends on, nothing for one the system does not set.
struct TResourceLimits {
    std::optional<std::uint64_t> descriptors;   ///< open files at once (the soft RLIMIT_NOFILE)
    std::optional<std::uint64_t> addressSpace;  ///< bytes of virtual memory (RLIMIT_AS)
};

/// The fewest file descriptors the program starts with: a run of the window under Xvfb needs 9
/// (a record's file among them); a desktop session adds its buses, input methods and watches.
inline constexpr std::uint64_t kLeastDescriptors = 32;
/// The least address space the program starts with, in bytes: a run of the window under Xvfb
/// needs about 106 MiB, mostly Qt's libraries and its threads' stacks.
inline constexpr std::uint64_t kLeastAddressSpace = std::uint64_t{256} * 1024 * 1024;

/// Why the program cannot run within `limits`, in one phrase that gives each limit, what the
/// program needs and the shell's way to change it; nothing when both are enough.
std::optional<std::string> ResourceLimitsProblem(const TResourceLimits& limits);

/// The process's limits, after raising its soft limit on open files to the hard one, as many
/// programs do: the soft limit is the one a shell's `ulimit -Sn` lowers. None where the system
/// has no such limits (Windows).
TResourceLimits RaisedResourceLimits();
