/*
 * Turns a session report into a ResultRow and writes rows and the end summary as text, CSV or JSON
 * lines. resultRow() takes a report apart by the window's column order. RunTally counts rows the
 * way the result list keeps them. RowFormatter writes rows and summary in the chosen format. For
 * CSV and JSON, texts such as "11 MB" become bare numbers where they parse, and are kept as text
 * otherwise.
 */
#include "headlessoutput.h"

#include "speedstatistics.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString mbits(qint64 speed)
{
    return QStringLiteral("%1 Mbit/s").arg(speed);
}

// The number in a text such as "11 MB", or nothing when the text holds something else.
std::optional<qint64> figureOf(const QString &text, const QString &unit)
{
    // For "11 MB" with unit "MB" the suffix is " MB", so chopping it leaves "11", which parses to
    // 11; "n/a MB" fails to parse and gives nothing.
    const QString suffix = QLatin1Char(' ') + unit;
    if (!text.endsWith(suffix))
        return std::nullopt;
    bool ok = false;
    const qint64 figure = text.chopped(suffix.size()).toLongLong(&ok);
    return ok ? std::optional<qint64>(figure) : std::nullopt;
}

QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    for (const QChar c : text) {
        // A field holding a comma, a quote, CR or LF is quoted and its quotes doubled: a"b,c
        // becomes "a""b,c".
        if (special.contains(c)) {
            QString quoted = text;
            return QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
        }
    }
    return text;
}

QString csvFigure(const QString &text, const QString &unit)
{
    const std::optional<qint64> figure = figureOf(text, unit);
    // A text that is not a plain figure in that unit stays as a CSV field, so the column keeps the
    // tool's own wording.
    return figure ? QString::number(*figure) : csvField(text);
}

QJsonValue jsonFigure(const QString &text, const QString &unit)
{
    const std::optional<qint64> figure = figureOf(text, unit);
    return figure ? QJsonValue(*figure) : QJsonValue(text);
}

QString jsonLine(const QJsonObject &object)
{
    // Compact output keeps each object on one line, so rows can be read line by line.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

const QString kMB = QStringLiteral("MB");
const QString kKB = QStringLiteral("KB");

} // namespace

ResultRow resultRow(const ResultWindowKind &kind, const ReportOutcome &outcome)
{
    ResultRow row;
    row.speed = outcome.sample;
    // The loop stops at the shorter of the two lists, so a short report leaves the later fields
    // empty.
    for (qsizetype i = 0; i < kind.columns.size() && i < outcome.row.size(); ++i) {
        const QString &text = outcome.row.at(i);
        switch (kind.columns.at(i)) {
        case ResultColumn::Time:
            row.time = text;
            break;
        case ResultColumn::Speed:
            // The speed column's text is skipped because the outcome's sample holds the same value
            // as a number.
            break; // the sample holds it as a number
        case ResultColumn::Transfer:
            row.transfer = text;
            break;
        case ResultColumn::Buffer:
            row.buffer = text;
            break;
        case ResultColumn::Connection:
            row.connection = text;
            break;
        }
    }
    return row;
}

void RunTally::add(const ReportOutcome &outcome, const QString &time)
{
    // A report that empties the list first starts the count again, so this row becomes the first
    // one. After rows at 10:00 and 10:01, a clearing row at 10:02 leaves a count of 1 with first
    // 10:02.
    if (outcome.clearBefore)
        m_count = 0;
    if (m_count == 0)
        m_first = time;
    ++m_count;
    m_last = time;
    // A report that empties the list after itself leaves the count at 0, so the next row starts a
    // new run.
    if (outcome.clearAfter)
        m_count = 0;
}

RunSummary RunTally::summary(const SpeedStatistics &statistics) const
{
    RunSummary summary;
    summary.count = m_count;
    // With no rows, the old first and last times and the statistics are left out, and the summary
    // shows only a count of 0.
    if (m_count > 0) {
        summary.first = m_first;
        summary.last = m_last;
        summary.average = statistics.AverageSpeed();
        summary.minimum = statistics.MinSpeed();
        summary.maximum = statistics.MaxSpeed();
    }
    return summary;
}

QStringList RowFormatter::header() const
{
    if (m_format == OutputFormat::Csv)
        return {QStringLiteral("time,speed_mbit_s,transfer_mb,buffer_kb,connection")};
    return {};
}

QString RowFormatter::row(const ResultRow &row) const
{
    switch (m_format) {
    case OutputFormat::Text:
        // Columns are separated by two spaces, and speed, transfer and buffer are padded on the
        // left, so "940 Mbit/s" fills a 12-character column.
        return QStringList{row.time, mbits(row.speed).rightJustified(12),
                           row.transfer.rightJustified(8), row.buffer.rightJustified(6),
                           row.connection}
            .join(QStringLiteral("  "));
    case OutputFormat::Csv:
        return QStringList{row.time, QString::number(row.speed), csvFigure(row.transfer, kMB),
                           csvFigure(row.buffer, kKB), csvField(row.connection)}
            .join(QLatin1Char(','));
    case OutputFormat::Json:
        return jsonLine({{QStringLiteral("type"), QStringLiteral("row")},
                         {QStringLiteral("time"), row.time},
                         {QStringLiteral("speed_mbit_s"), row.speed},
                         {QStringLiteral("transfer_mb"), jsonFigure(row.transfer, kMB)},
                         {QStringLiteral("buffer_kb"), jsonFigure(row.buffer, kKB)},
                         {QStringLiteral("connection"), row.connection}});
    }
    // This is reached only for a format value outside the enumeration.
    return {};
}

QStringList RowFormatter::summary(const RunSummary &summary) const
{
    const bool any = summary.count > 0;
    switch (m_format) {
    case OutputFormat::Text:
        if (!any)
            return {QStringLiteral("summary: 0 rows")};
        return {QStringLiteral("summary: %1 rows from %2 to %3, average %4, minimum %5, "
                               "maximum %6")
                    .arg(QString::number(summary.count), summary.first, summary.last,
                         mbits(summary.average), mbits(summary.minimum), mbits(summary.maximum))};
    case OutputFormat::Csv: {
        // With no rows, the CSV summary is "0" followed by five empty fields, so it keeps the
        // header's six columns.
        const QStringList figures = any ? QStringList{QString::number(summary.count),
                                                      QString::number(summary.average),
                                                      QString::number(summary.minimum),
                                                      QString::number(summary.maximum),
                                                      summary.first,
                                                      summary.last}
                                        : QStringList{QStringLiteral("0"), {}, {}, {}, {}, {}};
        // The leading empty string gives the blank line that separates the rows from the summary's
        // own header.
        return {QString(),
                QStringLiteral("count,average_mbit_s,minimum_mbit_s,maximum_mbit_s,first,last"),
                figures.join(QLatin1Char(','))};
    }
    case OutputFormat::Json: {
        QJsonObject object{{QStringLiteral("type"), QStringLiteral("summary")},
                           {QStringLiteral("count"), summary.count}};
        // JSON leaves the figures and times out of a summary with no rows, instead of writing
        // zeros.
        if (any) {
            object.insert(QStringLiteral("average_mbit_s"), summary.average);
            object.insert(QStringLiteral("minimum_mbit_s"), summary.minimum);
            object.insert(QStringLiteral("maximum_mbit_s"), summary.maximum);
            object.insert(QStringLiteral("first"), summary.first);
            object.insert(QStringLiteral("last"), summary.last);
        }
        return {jsonLine(object)};
    }
    }
    return {};
}

QString serverLine(const ResultRow &row, const SpeedStatistics &statistics)
{
    // The server line has no buffer column, and it adds the running figures of statistics after
    // each report.
    return QStringList{row.time,
                       mbits(row.speed).rightJustified(12),
                       row.transfer.rightJustified(8),
                       row.connection,
                       QStringLiteral("average ") + mbits(statistics.AverageSpeed()),
                       QStringLiteral("minimum ") + mbits(statistics.MinSpeed()),
                       QStringLiteral("maximum ") + mbits(statistics.MaxSpeed())}
        .join(QStringLiteral("  "));
}
