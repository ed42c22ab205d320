#pragma once

#include "benchfigures.h"

/*!
 * \brief The measuring cycle: a client window against a server window on loopback, against a
 * bare shell loop of the same tool command, in interleaved blocks of the same minutes; with
 * the fidelity of the rows shown and Torvane's own processor time. Needs a display.
 */
namespace DutyBench {
/// \a seconds of measuring for each of the two, in twelve blocks that take turns.
QList<BenchFigure> run(int seconds);
} // namespace DutyBench
