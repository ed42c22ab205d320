#include "canvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace ChartCanvas {

namespace {

// Far beyond any image, and small enough that the line stepping below stays within 64 bits.
constexpr qint64 coordinateLimit = qint64(1) << 24;

qint64 clamped(int coordinate)
{
    return std::clamp<qint64>(coordinate, -coordinateLimit, coordinateLimit);
}

} // namespace

QColor toQColor(quint32 color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void drawLine(QPainter &painter, QPoint from, QPoint to, const QColor &color, int penWidth)
{
    const qint64 dx = clamped(to.x()) - clamped(from.x());
    const qint64 dy = clamped(to.y()) - clamped(from.y());
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const qint64 steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;

    // Step k of `steps` (the end pixel is step `steps`, left out) lies at major0 + k * majorDir,
    // minor0 + minorDir * round(k * minorDelta / steps), halves rounded away from the start.
    const qint64 major0 = clamped(xMajor ? from.x() : from.y());
    const qint64 minor0 = clamped(xMajor ? from.y() : from.x());
    const qint64 majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const qint64 minorDir = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const qint64 minorDelta = std::abs(xMajor ? dy : dx);
    const auto minorAt = [&](qint64 k) {
        return minor0 + minorDir * ((2 * k * minorDelta + steps) / (2 * steps));
    };

    const int width = std::max(penWidth, 1);
    const int before = (width - 1) / 2;
    const QPaintDevice *device = painter.device();
    const qint64 majorSize = xMajor ? device->width() : device->height();
    const qint64 minorSize = xMajor ? device->height() : device->width();

    // Only the steps whose pixels can touch the device are visited.
    const qint64 firstVisible = majorDir > 0 ? -width - major0 : major0 - majorSize - width;
    const qint64 lastVisible = majorDir > 0 ? majorSize + width - major0 : major0 + width;
    const qint64 first = std::max<qint64>(firstVisible, 0);
    const qint64 last = std::min(lastVisible, steps - 1);

    // Pixels sharing a minor coordinate form one run, painted as one rectangle.
    const auto paintRun = [&](qint64 kFrom, qint64 kTo, qint64 minor) {
        if (minor < -width || minor > minorSize + width)
            return;
        const qint64 a = major0 + majorDir * kFrom;
        const qint64 b = major0 + majorDir * kTo;
        const int low = int(std::min(a, b)) - before;
        const int length = int(std::abs(b - a)) + width;
        const int across = int(minor) - before;
        painter.fillRect(
            xMajor ? QRect(low, across, length, width) : QRect(across, low, width, length), color);
    };
    qint64 runStart = first;
    for (qint64 k = first + 1; k <= last + 1; ++k) {
        if (k > last || minorAt(k) != minorAt(runStart)) {
            paintRun(runStart, k - 1, minorAt(runStart));
            runStart = k;
        }
    }
}

void drawPolyline(QPainter &painter, const QVector<QPoint> &points, const QColor &color,
                  int penWidth)
{
    for (int i = 1; i < points.size(); ++i)
        drawLine(painter, points[i - 1], points[i], color, penWidth);
}

void fillPolygon(QPainter &painter, const QVector<QPoint> &points, const QColor &color)
{
    QVector<QPoint> corners;
    corners.reserve(points.size());
    for (const QPoint &point : points)
        corners.append(QPoint(int(clamped(point.x())), int(clamped(point.y()))));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(corners.constData(), int(corners.size()));
    painter.restore();
}

} // namespace ChartCanvas
