#pragma once

#include "colorvalue.h"

/*!
 * \brief The colour that grades a speed in Mbit/s: red at 0, yellow at 50, green from 100 up.
 *
 * A negative speed has no grade: \a previous is returned unchanged.
 */
ColorValue gradeColorFor(qint64 speed, ColorValue previous);
