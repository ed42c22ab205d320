#include "runspacing.h"

#include <algorithm>

std::chrono::milliseconds runSpacing(std::chrono::milliseconds interval, int failedInRow)
{
    if (failedInRow <= 0)
        return interval;
    // Doubling stops at the cap long before the shift could overflow.
    const int doublings = std::min(failedInRow - 1, 4);
    const std::chrono::milliseconds backOff =
        std::min(std::chrono::milliseconds(1000 << doublings), MaxFailureSpacing);
    return std::max(interval, backOff);
}
