#pragma once

#include "colorvalue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

/*!
 * \brief What one accepted report line changes in a result window.
 *
 * In order: empty the list if `clearBefore`; append `sample` to the chart and redraw it; only
 * then set the chart's corner texts and colours from `gradeColor`, `speedText` and
 * `averageText`, so that they show from the next redraw on (the chart always shows the previous
 * line's colour and texts); insert `row` on top, select it and scroll to it; empty the list if
 * `clearAfter`; set the list's hint to `hint`.
 */
struct ReportOutcome
{
    /// Texts of the new top row, one per column of the window.
    QStringList row;
    /// The speed in Mbit/s: the chart's new sample.
    qint64 sample = 0;
    /// The tool's own figures: bits per second and bytes.
    qint64 bitsPerSecond = 0;
    qint64 bytes = 0;
    /// When the line was taken, as local date and time.
    QDateTime measuredAt;
    /// `GradeColor` after this line: the series colour and the top-right text colour.
    ColorValue gradeColor = 0;
    /// The speed with its unit: the top-right text.
    QString speedText;
    /// The average with its unit: the top-left text.
    QString averageText;
    /// Average, smallest and largest speed on three lines.
    QString hint;
    /// The list held more rows than the limit: it is emptied before the new row goes in.
    bool clearBefore = false;
    /// The total left its range: the list is emptied after the new row went in, that row too.
    bool clearAfter = false;
};
