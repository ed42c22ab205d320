#pragma once

/// \brief What this process uses: its resident memory and its own processor time, children
/// excluded.
namespace ProcessUsage {
/// Resident memory in KiB (Linux), 0 where it cannot be read.
long residentKiB();
/// Processor time (user + system) of this process alone, in seconds.
double ownCpuSeconds();
} // namespace ProcessUsage
