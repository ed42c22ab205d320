#pragma once

#include "headlessoptions.h"
#include "reportoutcome.h"
#include "resultwindowkind.h"

class SpeedStatistics;

/// \brief One result row as the windows show it, taken apart by column.
struct ResultRow
{
    QString time;
    qint64 speed = 0;   ///< Mbit/s
    QString transfer;   ///< such as "11 MB", or the tool's own text when it did not read
    QString buffer;     ///< such as "2 KB"; the client's rows only
    QString connection; ///< the far end
};

/// The row of \a outcome, whose texts are in the column order of \a kind.
ResultRow resultRow(const ResultWindowKind &kind, const ReportOutcome &outcome);

/// \brief The figures at the end of a headless run.
struct RunSummary
{
    qint64 count = 0;
    QString first; ///< time of the first row
    QString last;  ///< time of the last row
    qint64 average = 0;
    qint64 minimum = 0;
    qint64 maximum = 0;
};

/// \brief Counts the rows of a headless run as the windows' list holds them: a report that
/// empties the list (row limit, total out of range) starts the count again, as it does the
/// statistics.
class RunTally
{
public:
    void add(const ReportOutcome &outcome, const QString &time);
    /// The count and times with the figures of \a statistics.
    RunSummary summary(const SpeedStatistics &statistics) const;

private:
    qint64 m_count = 0;
    QString m_first;
    QString m_last;
};

/*!
 * \brief Writes the headless client's rows and summary in one of the output formats.
 *
 * Text shows the rows as the client window does. CSV starts with a header line and ends with a
 * blank line and the summary under its own header; JSON writes one object per line, rows and
 * summary told apart by their "type". CSV and JSON give speeds, amounts and sizes as bare
 * numbers, their units in the names.
 */
class RowFormatter
{
public:
    explicit RowFormatter(OutputFormat format) : m_format(format) {}

    /// The lines before the first row (CSV's header); may be empty.
    QStringList header() const;
    QString row(const ResultRow &row) const;
    /// The lines of the summary.
    QStringList summary(const RunSummary &summary) const;

private:
    OutputFormat m_format;
};

/// The headless server's line for one report: the row and the running average, minimum and
/// maximum. Its summary is the text format's.
QString serverLine(const ResultRow &row, const SpeedStatistics &statistics);
