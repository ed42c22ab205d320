/*
 * Turns one parsed report line into a ReportOutcome. Lines whose port or speed is "0", or whose
 * speed does not read as a whole number, are refused. Speeds are converted from bits per second to
 * Mbit/s. The statistics and the grade colour carry over from call to call until reset(). Row
 * texts follow the window kind's column order.
 */
#include "reportstep.h"

#include "gradecolor.h"

namespace {

// "Mbit/s" and "MB" are both units of 2^20.
constexpr qint64 BinaryMega = 1 << 20;

// Base 10 and whole numbers only: "12.5" or empty text yields nothing.
std::optional<qint64> readWhole(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A byte count that does not read is shown as the tool printed it.
QString transferText(const QString &bytes)
{
    const std::optional<qint64> count = readWhole(bytes);
    // Truncated to whole units: 3000000 bytes gives "2 MB".
    return count ? QStringLiteral("%1 MB").arg(*count / BinaryMega) : bytes;
}

} // namespace

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

ReportStep::ReportStep(ResultWindowKind kind)
    : m_kind(std::move(kind)), m_gradeColor(m_kind.initialGradeColor)
{
}

std::optional<ReportOutcome> ReportStep::apply(const TOutputValues &values, int rowCount,
                                               const QTime &now)
{
    const QString zero = QStringLiteral("0");
    if (values.Port == zero || values.Speed == zero)
        return std::nullopt;
    const std::optional<qint64> bitsPerSecond = readWhole(values.Speed);
    if (!bitsPerSecond)
        return std::nullopt;

    ReportOutcome outcome;
    // Only more than RowLimit rows clears the list. The statistics restart and rowCount becomes 0,
    // so the new row counts as the first.
    outcome.clearBefore = rowCount > RowLimit;
    if (outcome.clearBefore) {
        m_statistics.reset();
        rowCount = 0;
    }

    // Integer division truncates: 1572864 bit/s (1.5 × 2^20) becomes 1 Mbit/s.
    const qint64 speed = *bitsPerSecond / BinaryMega;
    m_statistics.addExtremes(speed);
    m_gradeColor = gradeColorFor(speed, m_gradeColor);

    TOutputValues shown = values;
    shown.Transfer = transferText(values.Transfer);
    shown.Speed = QStringLiteral("%1 Mbit/s").arg(speed);

    outcome.row = rowTexts(timeText(now), shown);
    outcome.sample = speed;
    outcome.gradeColor = m_gradeColor;
    outcome.speedText = shown.Speed;
    // The count includes the row being added. A false result means the total left its range, so
    // the list is emptied after this row.
    outcome.clearAfter = !m_statistics.addToTotal(speed, rowCount + 1);
    outcome.averageText = m_statistics.averageText();
    outcome.hint = m_statistics.hintText();
    return outcome;
}

void ReportStep::reset()
{
    m_statistics.reset();
    m_gradeColor = m_kind.initialGradeColor;
}

QStringList ReportStep::rowTexts(const QString &time, const TOutputValues &shown) const
{
    QStringList texts;
    texts.reserve(m_kind.columns.size());
    for (const ResultColumn column : m_kind.columns) {
        switch (column) {
        case ResultColumn::Time:
            texts << time;
            break;
        case ResultColumn::Speed:
            texts << shown.Speed;
            break;
        case ResultColumn::Transfer:
            texts << shown.Transfer;
            break;
        case ResultColumn::Buffer:
            // The only column not taken from the report line itself.
            texts << m_bufferText;
            break;
        case ResultColumn::Connection:
            texts << shown.Connection;
            break;
        }
    }
    return texts;
}
