#pragma once

#include "linkedint64list.h"

#include <QPoint>
#include <QVector>
#include <QtGlobal>

#include <functional>

class QPainter;

/// \brief One chart series: the last Capacity samples, their maximum, a style and its vertices.
///
/// Styles: 0 line, 1 bars coloured by value, 2 bars by percent of the height, 3 filled area
/// outlined in black. Colours are Windows colour values (red in the low byte).
class TRAGGraph
{
public:
    /// Values of Style; any other value computes vertices like Line and paints nothing.
    enum StyleValue : quint8 { Line = 0, ValueBars = 1, PercentBars = 2, FilledArea = 3 };

    explicit TRAGGraph(int Capacity);

    /// Fired after ComputePoints (only while Visible) and after setColor.
    std::function<void(TRAGGraph &)> OnChange;
    /// Fired after AddValue and after setStyle.
    std::function<void(TRAGGraph &)> OnUpdate;

    /// Queues a sample; once more than Capacity are kept the oldest is dropped.
    void AddValue(qint64 Value);
    /// Empties the samples and resets MaxValue; Points stay until the next ComputePoints.
    void Clear();

    /// Largest kept sample, or 0 when all are lower.
    qint64 MaxValue() const { return m_maxValue; }
    const TLinkedList &Values() const { return m_values; }
    int Capacity() const { return m_capacity; }

    quint8 Style() const { return m_style; }
    void setStyle(quint8 Style);
    quint32 Color() const { return m_color; }
    void setColor(quint32 Color);
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int PenWidth) { m_penWidth = PenWidth; }
    quint32 Color2() const { return m_color2; }
    void setColor2(quint32 Color2) { m_color2 = Color2; }
    quint32 Color3() const { return m_color3; }
    void setColor3(quint32 Color3) { m_color3 = Color3; }
    int LowThreshold() const { return m_lowThreshold; }
    void setLowThreshold(int LowThreshold) { m_lowThreshold = LowThreshold; }
    int HighThreshold() const { return m_highThreshold; }
    void setHighThreshold(int HighThreshold) { m_highThreshold = HighThreshold; }
    /// A hidden series is neither painted nor counted by the chart's scale.
    bool Visible() const { return m_visible; }
    void setVisible(bool Visible) { m_visible = Visible; }

    /// Rebuilds Points for a chart of the given height, scale (pixels per unit) and spacing.
    /// Style 3 closes the area along the bottom edge and leaves out the oldest and newest sample.
    void ComputePoints(int Height, double Scale, double Spacing);
    /// Draws the series from its last computed Points; Scale is needed by style 2 only.
    void Paint(QPainter &Canvas, int Height, double Scale) const;
    const QVector<QPoint> &Points() const { return m_points; }

private:
    quint32 valueBarColor(qint64 sample) const;
    quint32 percentBarColor(qint64 percent) const;

    TLinkedList m_values;
    int m_capacity;
    qint64 m_maxValue = 0;
    quint8 m_style = 0;
    quint32 m_color = 0x008000;
    int m_penWidth = 0;
    quint32 m_color2 = 0x00FFFF;
    quint32 m_color3 = 0x0000FF;
    int m_lowThreshold = 40;
    int m_highThreshold = 70;
    bool m_visible = true;
    QVector<QPoint> m_points;
};
