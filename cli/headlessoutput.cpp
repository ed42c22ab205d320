/*
 * Turns the headless modes' measurements into output lines. resultRow and failedRow build a
 * ResultRow, either from a report's column texts or from a failure. RunTally counts rows the way
 * the windows' list does and, with the caller's SpeedStatistics, yields a RunSummary. RowFormatter
 * writes rows and the summary as aligned text, CSV fields or one compact JSON object per line.
 * Texts such as "11 MB" become bare numbers in CSV and JSON when they parse, and stay text
 * otherwise. serverLine builds the headless server's line from a row and the running statistics.
 */
#include "headlessoutput.h"

#include "reportstep.h"
#include "speedstatistics.h"
#include "texttable.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Speeds are whole Mbit/s with the unit appended, so 94 gives "94 Mbit/s".
QString mbits(qint64 speed)
{
    return QStringLiteral("%1 Mbit/s").arg(speed);
}

// The number in a text such as "11 MB", or nothing when the text holds something else.
std::optional<qint64> figureOf(const QString &text, const QString &unit)
{
    // The unit must follow exactly one space. "11 MB" with unit "MB" is chopped to "11" and gives
    // 11, while "11MB" gives nothing because the suffix does not match, and "1.5 MB" gives nothing
    // because toLongLong fails on "1.5".
    const QString suffix = QLatin1Char(' ') + unit;
    if (!text.endsWith(suffix))
        return std::nullopt;
    bool ok = false;
    const qint64 figure = text.chopped(suffix.size()).toLongLong(&ok);
    return ok ? std::optional<qint64>(figure) : std::nullopt;
}

QString csvField(const QString &text)
{
    // A field holding a comma, quote, CR or LF is wrapped in quotes with inner quotes doubled, so
    // a"b becomes "a""b"; any other text, the empty one included, is returned unchanged.
    static const QString special = QStringLiteral(",\"\r\n");
    for (const QChar c : text) {
        if (special.contains(c)) {
            // A copy, because replace works in place and text is const.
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
    // When the text does not parse, it still fills the column, quoted as needed, so a reader may
    // meet text where a number is expected.
    return figure ? QString::number(*figure) : csvField(text);
}

QJsonValue jsonFigure(const QString &text, const QString &unit)
{
    const std::optional<qint64> figure = figureOf(text, unit);
    // The field holds a number when the text parses and a string otherwise, so JSON readers must
    // accept both types.
    return figure ? QJsonValue(*figure) : QJsonValue(text);
}

QString jsonLine(const QJsonObject &object)
{
    // Compact output puts each object on a single line, as the one-object-per-line format needs.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

const QString kMB = QStringLiteral("MB");
const QString kKB = QStringLiteral("KB");

QString directionName(Direction direction)
{
    return direction == Direction::ServerToClient ? QStringLiteral("server_to_client")
                                                  : QStringLiteral("client_to_server");
}

// The text rows and summary say the direction only when it is not the windows' one.
QString directionMark(Direction direction)
{
    return direction == Direction::ServerToClient ? TextTable::text(Text::SummaryServerToClient)
                                                  : QString();
}

} // namespace

QString isoTime(const QDateTime &when)
{
    // The offset is in seconds; for example -5400 gives 90 minutes, the sign '-' and the suffix
    // "-01:30", appended by hand to a time written without a zone.
    const int offset = when.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

ResultRow failedRow(const QDateTime &when, const QString &farEnd, const QString &error,
                    const QString &toolText)
{
    // Speed, bytes, transfer and buffer stay at their defaults; row() tells this row apart only by
    // its non-empty error.
    ResultRow row;
    row.measuredAt = when;
    row.time = timeText(when.time());
    row.connection = farEnd;
    row.error = error;
    row.toolText = toolText;
    return row;
}

ResultRow resultRow(const ResultWindowKind &kind, const ReportOutcome &outcome)
{
    ResultRow row;
    row.speed = outcome.sample;
    row.measuredAt = outcome.measuredAt;
    row.bitsPerSecond = outcome.bitsPerSecond;
    row.bytes = outcome.bytes;
    // The column order comes from kind, and the loop stops at the shorter list, so missing texts
    // leave fields empty and extra texts are ignored.
    for (qsizetype i = 0; i < kind.columns.size() && i < outcome.row.size(); ++i) {
        const QString &text = outcome.row.at(i);
        switch (kind.columns.at(i)) {
        case ResultColumn::Time:
            row.time = text;
            break;
        case ResultColumn::Speed:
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

void RunTally::add(const ReportOutcome &outcome)
{
    const QDateTime &time = outcome.measuredAt;
    // A report that empties the list resets the count before this row is counted, so this row
    // becomes the new first one; for example, a count of 5 becomes 0 and then 1.
    if (outcome.clearBefore)
        m_count = 0;
    if (m_count == 0)
        m_first = time;
    ++m_count;
    m_last = time;
    // After a clear following this row, the next row starts the count again; a summary taken in
    // between reports no rows.
    if (outcome.clearAfter)
        m_count = 0;
}

RunSummary RunTally::summary(const SpeedStatistics &statistics) const
{
    RunSummary summary;
    summary.count = m_count;
    summary.failed = m_failed;
    // With no rows counted, times and figures stay empty or zero, while failed runs are still
    // reported.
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
    // The header's column order matches the fields that row() writes for CSV.
    if (m_format == OutputFormat::Csv)
        return {QStringLiteral("time,unix_time,direction,speed_mbit_s,speed_bit_s,transfer_mb,"
                               "transfer_bytes,buffer_kb,connection,error")};
    return {};
}

QString RowFormatter::row(const ResultRow &row) const
{
    const bool failed = !row.error.isEmpty();
    switch (m_format) {
    case OutputFormat::Text:
        if (failed)
            return row.time + QStringLiteral("  ") + row.error;
        // The widths 12, 8 and 6 line the columns up; longer texts are not cut, so they push the
        // following columns to the right.
        return QStringList{row.time, mbits(row.speed).rightJustified(12),
                           row.transfer.rightJustified(8), row.buffer.rightJustified(6),
                           row.connection}
                   .join(QStringLiteral("  ")) +
               directionMark(row.direction);
    case OutputFormat::Csv: {
        QStringList fields{isoTime(row.measuredAt),
                           QString::number(row.measuredAt.toSecsSinceEpoch()),
                           directionName(row.direction)};
        // Five empty fields stand for speed_mbit_s through buffer_kb, so a failed row keeps the
        // header's column count.
        if (failed)
            fields << QString() << QString() << QString() << QString() << QString();
        else
            fields << QString::number(row.speed) << QString::number(row.bitsPerSecond)
                   << csvFigure(row.transfer, kMB) << QString::number(row.bytes)
                   << csvFigure(row.buffer, kKB);
        // Connection and error go through csvField because they may contain commas or quotes.
        fields << csvField(row.connection) << csvField(row.error);
        return fields.join(QLatin1Char(','));
    }
    case OutputFormat::Json: {
        QJsonObject object{{QStringLiteral("type"), QStringLiteral("row")},
                           {QStringLiteral("time"), isoTime(row.measuredAt)},
                           {QStringLiteral("unix_time"), row.measuredAt.toSecsSinceEpoch()},
                           {QStringLiteral("direction"), directionName(row.direction)},
                           {QStringLiteral("connection"), row.connection}};
        if (failed) {
            // insert replaces the "type" value set above, so failed runs read "error" instead of
            // "row".
            object.insert(QStringLiteral("type"), QStringLiteral("error"));
            object.insert(QStringLiteral("error"), row.error);
            object.insert(QStringLiteral("tool_output"), row.toolText);
        } else {
            object.insert(QStringLiteral("speed_mbit_s"), row.speed);
            object.insert(QStringLiteral("speed_bit_s"), row.bitsPerSecond);
            object.insert(QStringLiteral("transfer_mb"), jsonFigure(row.transfer, kMB));
            object.insert(QStringLiteral("transfer_bytes"), row.bytes);
            object.insert(QStringLiteral("buffer_kb"), jsonFigure(row.buffer, kKB));
        }
        return jsonLine(object);
    }
    }
    // Reached only when m_format holds a value outside the enumeration.
    return {};
}

QStringList RowFormatter::summary(const RunSummary &summary) const
{
    using TextTable::text;
    const bool any = summary.count > 0;
    if (m_format == OutputFormat::Json) {
        QJsonObject object{{QStringLiteral("type"), QStringLiteral("summary")},
                           {QStringLiteral("count"), summary.count},
                           {QStringLiteral("failed"), summary.failed},
                           {QStringLiteral("direction"), directionName(summary.direction)}};
        // Averages and times are left out when there are no rows, rather than written as zeros.
        if (any) {
            object.insert(QStringLiteral("average_mbit_s"), summary.average);
            object.insert(QStringLiteral("minimum_mbit_s"), summary.minimum);
            object.insert(QStringLiteral("maximum_mbit_s"), summary.maximum);
            object.insert(QStringLiteral("first"), isoTime(summary.first));
            object.insert(QStringLiteral("last"), isoTime(summary.last));
        }
        return {jsonLine(object)};
    }
    // Text, and CSV's summary on stderr.
    QString line =
        !any ? text(Text::SummaryNoRows)
             : text(Text::SummaryFigures)
                   .arg(summary.count == 1 ? text(Text::SummaryOneRow)
                                           : text(Text::SummaryRows).arg(summary.count),
                        timeText(summary.first.time()), timeText(summary.last.time()),
                        mbits(summary.average), mbits(summary.minimum), mbits(summary.maximum));
    // Failed runs are appended even after the no-rows text.
    if (summary.failed > 0)
        line += text(Text::SummaryFailedRuns).arg(summary.failed);
    // directionMark is empty for client-to-server runs, so only the reverse direction is marked.
    return {line + directionMark(summary.direction)};
}

QString serverLine(const ResultRow &row, const SpeedStatistics &statistics)
{
    // Unlike the client's text row, this line has no buffer column and adds the running figures.
    return QStringList{row.time,
                       mbits(row.speed).rightJustified(12),
                       row.transfer.rightJustified(8),
                       row.connection,
                       QStringLiteral("average ") + mbits(statistics.AverageSpeed()),
                       QStringLiteral("minimum ") + mbits(statistics.MinSpeed()),
                       QStringLiteral("maximum ") + mbits(statistics.MaxSpeed())}
        .join(QStringLiteral("  "));
}
