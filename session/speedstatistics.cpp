/*
 * Keeps running maximum, minimum and average speeds, and guards the running total against leaving
 * the qint64 range.
 */
#include "speedstatistics.h"

void SpeedStatistics::reset()
{
    *this = SpeedStatistics();
}

void SpeedStatistics::addExtremes(qint64 speed)
{
    if (speed > m_maxSpeed)
        m_maxSpeed = speed;
    // Zero and negative speeds never set the minimum. The flag lets the first positive speed
    // replace NoMinSpeed even when it is larger, such as 20000.
    if (speed > 0 && (!m_hasMinSpeed || speed < m_minSpeed)) {
        m_minSpeed = speed;
        m_hasMinSpeed = true;
    }
}

bool SpeedStatistics::addToTotal(qint64 speed, qint64 rowCount)
{
    Q_ASSERT(rowCount > 0);
    // The total always lies inside (-TotalLimit, TotalLimit), so neither bound below overflows.
    const bool outOfRange =
        speed > 0 ? m_totalSpeed >= TotalLimit - speed : m_totalSpeed <= -TotalLimit - speed;
    if (outOfRange) {
        reset();
        return false;
    }
    m_totalSpeed += speed;
    // Integer division truncates: a total of 250 over 3 rows reads 83.
    m_averageSpeed = m_totalSpeed / rowCount;
    return true;
}

QString SpeedStatistics::hintText() const
{
    return averageText() +
           QStringLiteral("\r\n%1 Mbit/s min.\r\n%2 Mbit/s max.").arg(m_minSpeed).arg(m_maxSpeed);
}

QString SpeedStatistics::averageText() const
{
    return QStringLiteral("%1 Mbit/s \u00D8").arg(m_averageSpeed);
}
