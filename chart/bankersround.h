#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace Torvane {

/// \brief Rounds to the nearest integer, an exact half going to the even neighbour.
///
/// Takes long double so that callers keep the extended precision in which the chart's and the
/// result windows' products are evaluated (80-bit on x86). Independent of the FPU rounding mode.
/// Values beyond the qint64 range saturate and NaN gives 0, so no input is undefined behaviour.
inline qint64 Round(long double x)
{
    if (std::isnan(x))
        return 0;
    long double rounded = std::floor(x);
    const long double fraction = x - rounded;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(rounded, 2.0L) != 0))
        rounded += 1;
    constexpr long double twoToThe63 = 9223372036854775808.0L;
    if (rounded >= twoToThe63)
        return std::numeric_limits<qint64>::max();
    if (rounded < -twoToThe63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

} // namespace Torvane
