#include "gradecolor.h"

namespace {

// k * 5.1 rounded, an exact half to the even neighbour. k * 51 / 10 is an exact rational, so
// integers decide the halves (k = 5, 15, 25, 35, 45) without any floating-point doubt.
quint8 timesFivePointOne(qint64 k)
{
    const qint64 tenfold = k * 51;
    const qint64 whole = tenfold / 10;
    const qint64 tenths = tenfold % 10;
    const bool roundUp = tenths > 5 || (tenths == 5 && whole % 2 == 1);
    return quint8(roundUp ? whole + 1 : whole);
}

} // namespace

ColorValue gradeColorFor(qint64 speed, ColorValue previous)
{
    if (speed < 0)
        return previous;
    if (speed >= 100)
        return RGB(0, 255, 0);
    if (speed > 50)
        return RGB(timesFivePointOne(100 - speed), 255, 0);
    return RGB(255, timesFivePointOne(speed), 0);
}
