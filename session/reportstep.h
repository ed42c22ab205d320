#pragma once

#include "reportline.h"
#include "reportoutcome.h"
#include "resultwindowkind.h"
#include "speedstatistics.h"

#include <QTime>

#include <optional>

/// The local time as hh:mm:ss, each part with two digits.
QString timeText(const QTime &time);

/*!
 * \brief Turns a report line's values into a result row, a chart sample, a colour grade and
 * running statistics; one per result window.
 *
 * Speeds and byte counts are read as 64-bit numbers and shown in units of 1,048,576.
 */
class ReportStep
{
public:
    /// Above this many rows the list is emptied before the next row, so it never holds more
    /// than RowLimit + 1.
    static constexpr int RowLimit = 100000;

    explicit ReportStep(ResultWindowKind kind);

    /// The values of one report line, given the list's current \a rowCount and the clock's
    /// \a now. Empty when the line is dropped; then nothing has changed.
    std::optional<ReportOutcome> apply(const TOutputValues &values, int rowCount, const QTime &now);

    /// Statistics and `GradeColor` as at creation (the client's reset on a new server name).
    void reset();
    /// The client's buffer column text, such as "2 KB"; taken at every Start.
    void setBufferText(const QString &bufferText) { m_bufferText = bufferText; }

    const ResultWindowKind &kind() const { return m_kind; }
    const SpeedStatistics &statistics() const { return m_statistics; }
    ColorValue GradeColor() const { return m_gradeColor; }

private:
    QStringList rowTexts(const QString &time, const TOutputValues &shown) const;

    ResultWindowKind m_kind;
    SpeedStatistics m_statistics;
    ColorValue m_gradeColor;
    QString m_bufferText;
};
