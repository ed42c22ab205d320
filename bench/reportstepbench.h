#pragma once

#include "benchfigures.h"

/*!
 * \brief The report step as a user meets it, from the tool's line to the window repainted, at
 * 10, 10,000 and 100,000 rows, and the memory 100,001 rows add to a window.
 */
namespace ReportStepBench {
enum class Window { Server, Client };
QList<BenchFigure> run(Window window);
} // namespace ReportStepBench
