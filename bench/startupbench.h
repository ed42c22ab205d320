#pragma once

#include "benchfigures.h"

/// \brief Start-up to the chooser shown, against the minimal window, in interleaved runs.
/// Needs an X server (DISPLAY).
namespace StartupBench {
QList<BenchFigure> run(const QString &torvane, const QString &minimalWindow,
                       const QString &shownProbe, int rounds);
}
