#pragma once

#include "headlessoptions.h"
#include "reportoutcome.h"
#include "resultwindowkind.h"

#include <QDateTime>

class SpeedStatistics;

/// Which way a headless client's runs measure.
enum class Direction { ClientToServer, ServerToClient };

/*!
 * \brief One result of a headless mode: the row as the windows show it, taken apart by column,
 * with the date, the tool's own figures and the far end; or a failed run.
 *
 * This is what the headless modes hand to anything that follows their results
 * (HeadlessMeasurement::measured() and runFailed()), so nobody has to read the output text.
 */
struct ResultRow
{
    QString time;         ///< hh:mm:ss, as the windows show it
    QDateTime measuredAt; ///< local date and time
    qint64 speed = 0;     ///< Mbit/s of 2^20 bits
    qint64 bitsPerSecond = 0;
    qint64 bytes = 0;
    QString transfer;   ///< such as "11 MB", or the tool's own text when it did not read
    QString buffer;     ///< such as "2 KB"; the client's rows only
    QString connection; ///< the far end
    Direction direction = Direction::ClientToServer;
    /// A failed run: the failure text; the figures are then empty.
    QString error;
    /// A failed run: what the tool printed about it.
    QString toolText;
};

/// The row of \a outcome, whose texts are in the column order of \a kind.
ResultRow resultRow(const ResultWindowKind &kind, const ReportOutcome &outcome);

/// The row of a failed run against \a farEnd at \a when.
ResultRow failedRow(const QDateTime &when, const QString &farEnd, const QString &error,
                    const QString &toolText);

/// \a when as ISO 8601 with its offset from UTC, such as "2026-12-16T23:59:59+01:00".
QString isoTime(const QDateTime &when);

/// \brief The figures at the end of a headless run.
struct RunSummary
{
    qint64 count = 0;
    /// Failed runs (--keep-going); they are no rows of the statistics.
    qint64 failed = 0;
    Direction direction = Direction::ClientToServer;
    QDateTime first; ///< when the first row was measured
    QDateTime last;  ///< when the last row was measured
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
    void add(const ReportOutcome &outcome);
    void addFailure() { ++m_failed; }
    /// The count and times with the figures of \a statistics.
    RunSummary summary(const SpeedStatistics &statistics) const;

private:
    qint64 m_count = 0;
    qint64 m_failed = 0;
    QDateTime m_first;
    QDateTime m_last;
};

/*!
 * \brief Writes the headless client's rows and summary in one of the output formats.
 *
 * Text shows the rows as the client window does. CSV is one table, a header line and the
 * rows; its summary is the text one, meant for stderr. JSON writes one object per line, rows,
 * failed runs and the summary told apart by their "type". CSV and JSON give speeds, amounts
 * and sizes as bare numbers, their units in the names, and the time as ISO 8601 and as Unix
 * time.
 */
class RowFormatter
{
public:
    explicit RowFormatter(OutputFormat format) : m_format(format) {}

    /// The lines before the first row (CSV's header); may be empty.
    QStringList header() const;
    QString row(const ResultRow &row) const;
    /// The lines of the summary, in the current language where they are text.
    QStringList summary(const RunSummary &summary) const;
    /// Whether the summary goes to stderr, so stdout stays one table.
    bool summaryToStderr() const { return m_format == OutputFormat::Csv; }

private:
    OutputFormat m_format;
};

/// The headless server's line for one report: the row and the running average, minimum and
/// maximum. Its summary is the text format's.
QString serverLine(const ResultRow &row, const SpeedStatistics &statistics);
