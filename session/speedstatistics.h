#pragma once

#include <QString>

#include <limits>

/*!
 * \brief Largest, smallest and average speed (Mbit/s) of the rows in a result list.
 *
 * `MinSpeed` reads 10000 while no speed above 0 has come since the last reset; the first such
 * speed is taken whatever its size, so a link faster than 10000 Mbit/s shows its real minimum.
 * Every update takes constant time: nothing here looks at the rows themselves.
 */
class SpeedStatistics
{
public:
    /// What `MinSpeed` reads while no speed above 0 has come.
    static constexpr qint64 NoMinSpeed = 10000;
    /// `TotalSpeed` stays strictly between -TotalLimit and TotalLimit; a row that would take it
    /// further restarts the figures (and empties the list) instead of overflowing.
    static constexpr qint64 TotalLimit = std::numeric_limits<qint64>::max() - 5;

    void reset();
    /// Takes \a speed into `MaxSpeed` and `MinSpeed`.
    void addExtremes(qint64 speed);
    /// Adds \a speed to `TotalSpeed` and averages it over \a rowCount rows (at least 1).
    /// Returns false, with the figures reset, when the total would leave its range.
    bool addToTotal(qint64 speed, qint64 rowCount);

    qint64 MaxSpeed() const { return m_maxSpeed; }
    qint64 MinSpeed() const { return m_minSpeed; }
    qint64 TotalSpeed() const { return m_totalSpeed; }
    qint64 AverageSpeed() const { return m_averageSpeed; }

    /// The average, smallest and largest speed on three lines, for the list's hint.
    QString hintText() const;
    /// The average with its unit, for the chart's top-left corner.
    QString averageText() const;

private:
    qint64 m_maxSpeed = 0;
    qint64 m_minSpeed = NoMinSpeed;
    bool m_hasMinSpeed = false;
    qint64 m_totalSpeed = 0;
    qint64 m_averageSpeed = 0;
};
