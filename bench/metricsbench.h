#pragma once

#include "benchfigures.h"

/*!
 * \brief What serving `/metrics` costs: processor time per scrape at 1 and 50 far ends, the rows
 * per minute of a client scraped every second against one that is not, and a client's memory
 * and processor time under an idle scraper, a 1 MB header and 200 scrapes a second.
 */
namespace MetricsBench {
/// \a program is the torvane executable; \a blocks of about 20 rows each per kind of client.
QList<BenchFigure> run(const QString &program, int blocks, int loadSeconds);
} // namespace MetricsBench
