#include "raggraph.h"

#include "bankersround.h"
#include "canvas.h"

#include <QPainter>

#include <algorithm>
#include <climits>

using Torvane::Round;

namespace {

constexpr quint32 outlineColor = 0x000000;

// Points hold 32-bit coordinates: vertices of extreme samples saturate instead of wrapping.
int toCoordinate(long double value)
{
    return int(std::clamp<long double>(value, INT_MIN, INT_MAX));
}

} // namespace

TRAGGraph::TRAGGraph(int Capacity)
    : m_capacity(Capacity), m_points(std::max(Capacity, 0), QPoint(0, 0))
{
}

void TRAGGraph::AddValue(qint64 Value)
{
    m_values.Push(Value);
    m_maxValue = std::max(m_maxValue, Value);
    if (m_values.Count() > m_capacity) {
        m_values.Pop();
        m_maxValue = 0;
        for (qint64 sample : m_values.toVector())
            m_maxValue = std::max(m_maxValue, sample);
    }
    if (OnUpdate)
        OnUpdate(*this);
}

void TRAGGraph::Clear()
{
    m_values.Clear();
    m_maxValue = 0;
}

void TRAGGraph::setStyle(quint8 Style)
{
    m_style = Style;
    if (OnUpdate)
        OnUpdate(*this);
}

void TRAGGraph::setColor(quint32 Color)
{
    m_color = Color;
    if (OnChange)
        OnChange(*this);
}

void TRAGGraph::ComputePoints(int Height, double Scale, double Spacing)
{
    const QVector<qint64> samples = m_values.toVector();
    const int n = int(samples.size());
    const auto xAt = [&](int i) {
        return toCoordinate(Round(i * static_cast<long double>(Spacing)));
    };
    const auto samplePoint = [&](int i) {
        const long double v = samples[i];
        // Percent bars hold a bar height counted up from the bottom, not a screen coordinate.
        const long double y = m_style == PercentBars
                                  ? Round(v / 100 * (Height - 6)) + 3.0L
                                  : Height - static_cast<long double>(Round(v * Scale)) - 3;
        return QPoint(xAt(i), toCoordinate(y));
    };

    m_points.clear();
    if (m_style == FilledArea) {
        // Bottom-left corner, samples 1 .. n-2, down to the bottom edge below the newest sample,
        // and along the bottom edge one spacing further.
        m_points.append(QPoint(0, Height));
        for (int i = 1; i <= n - 2; ++i)
            m_points.append(samplePoint(i));
        if (n >= 2)
            m_points.append(QPoint(xAt(n - 1), Height));
        if (n >= 1)
            m_points.append(QPoint(xAt(n), Height));
    } else {
        for (int i = 0; i < n; ++i)
            m_points.append(samplePoint(i));
    }

    if (OnChange && m_visible)
        OnChange(*this);
}

void TRAGGraph::Paint(QPainter &Canvas, int Height, double Scale) const
{
    if (!m_visible)
        return;
    switch (m_style) {
    case Line:
        ChartCanvas::drawPolyline(Canvas, m_points, ChartCanvas::toQColor(m_color), m_penWidth);
        break;
    case ValueBars: {
        // Points may be older than the samples; a position without a sample reads as -1.
        const QVector<qint64> samples = m_values.toVector();
        for (int i = 0; i < m_points.size(); ++i) {
            const QPoint top = m_points[i];
            ChartCanvas::drawLine(Canvas, QPoint(top.x(), Height), top,
                                  ChartCanvas::toQColor(valueBarColor(samples.value(i, -1))),
                                  m_penWidth);
        }
        break;
    }
    case PercentBars:
        for (const QPoint &bar : m_points) {
            const qint64 percent =
                Round(bar.y() / (static_cast<long double>(Height) * Scale) * 100);
            ChartCanvas::drawLine(
                Canvas, QPoint(bar.x(), Height),
                QPoint(bar.x(), toCoordinate(Height - static_cast<long double>(bar.y()))),
                ChartCanvas::toQColor(percentBarColor(percent)), m_penWidth);
        }
        break;
    case FilledArea:
        ChartCanvas::fillPolygon(Canvas, m_points, ChartCanvas::toQColor(m_color));
        ChartCanvas::drawPolyline(Canvas, m_points, ChartCanvas::toQColor(outlineColor),
                                  m_penWidth);
        break;
    default:
        break;
    }
}

// Low samples are the bad ones here: they take Color3.
quint32 TRAGGraph::valueBarColor(qint64 sample) const
{
    if (sample < m_lowThreshold)
        return m_color3;
    if (sample <= m_highThreshold)
        return m_color2;
    return m_color;
}

// The opposite sense to value bars: a small share of the height takes Color.
quint32 TRAGGraph::percentBarColor(qint64 percent) const
{
    if (percent <= m_lowThreshold)
        return m_color;
    if (percent <= m_highThreshold)
        return m_color2;
    return m_color3;
}
