#pragma once

#include <chrono>

/// Longest time between two run starts while the server stays unreachable.
constexpr std::chrono::milliseconds MaxFailureSpacing{10000};

/*!
 * \brief The time from one client run's start to the next: \a interval (zero: back to back),
 * and after \a failedInRow failed runs in a row at least 1, 2, 4, 8 s, then 10 s, so an
 * unreachable server is asked less and less often, never less than every 10 s.
 */
std::chrono::milliseconds runSpacing(std::chrono::milliseconds interval, int failedInRow);
