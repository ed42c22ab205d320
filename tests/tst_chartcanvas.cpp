/*
 * Checks ChartCanvas's pixel-level drawing helpers and the Round function. Each drawing case
 * paints onto a small white RGB32 image made by blank(); inked() then collects every non-white
 * pixel as (x, y) pairs to compare with an expected set or count. Lines are checked exhaustively
 * over a 7×7 grid of start and end points as well as by example. Wide pens, polylines, polygon
 * fill and coordinates at INT_MIN and INT_MAX are checked separately. Round is checked for
 * round-half-to-even, clamping to the qint64 limits, NaN and long double products.
 */
#include "bankersround.h"
#include "canvas.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

using Torvane::Round;

namespace {

const QRgb paper = qRgb(255, 255, 255);
const QRgb ink = qRgb(0, 0, 0);

// Defaults to 16×16, the image size every expected pixel set below assumes.
QImage blank(int width = 16, int height = 16)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(paper);
    return image;
}

// Pen width 0 is the one-pixel line; any other width goes straight to ChartCanvas::drawLine.
QImage line(QPoint from, QPoint to, int penWidth = 0, QSize size = QSize(16, 16))
{
    QImage image = blank(size.width(), size.height());
    QPainter painter(&image);
    ChartCanvas::drawLine(painter, from, to, Qt::black, penWidth);
    return image;
}

// Every pixel that is not exactly paper counts, so a blended grey pixel would count as inked too.
QSet<QPair<int, int>> inked(const QImage &image)
{
    QSet<QPair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper)
                pixels.insert({x, y});
    return pixels;
}

} // namespace

class TestChartCanvas : public QObject
{
    Q_OBJECT

private slots:
    void round_data();
    void round();
    void windowsColour();
    void lineLeavesOutEndPixelInEveryDirection();
    void lineExamples_data();
    void lineExamples();
    void widePen();
    void polylineLeavesOutOnlyItsLastVertex();
    void extremeCoordinatesPaintTheVisiblePart();
};

void TestChartCanvas::round_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<qint64>("expected");
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // Exact halves go to the even neighbour in both signs: 2.5 gives 2, -2.5 gives -2, 1.5 gives
    // 2.
    QTest::newRow("0.5 to even 0") << 0.5L << qint64(0);
    QTest::newRow("1.5 to even 2") << 1.5L << qint64(2);
    QTest::newRow("2.5 to even 2") << 2.5L << qint64(2);
    QTest::newRow("-0.5 to even 0") << -0.5L << qint64(0);
    QTest::newRow("-1.5 to even -2") << -1.5L << qint64(-2);
    QTest::newRow("-2.5 to even -2") << -2.5L << qint64(-2);
    QTest::newRow("just below half") << 2.4999999999L << qint64(2);
    QTest::newRow("just above half") << 2.5000000001L << qint64(3);
    QTest::newRow("negative nearest") << -7.6L << qint64(-8);
    QTest::newRow("large exact") << 9007199254740993.0L << qint64(9007199254740993);
    QTest::newRow("largest below 2^63") << 9223372036854775807.0L - 1 << max - 1;
    // Values beyond what qint64 can hold clamp to max or min instead of wrapping.
    QTest::newRow("half below 2^63 saturates") << 9223372036854775807.5L << max;
    QTest::newRow("-2^63 exact") << -9223372036854775808.0L << min;
    QTest::newRow("huge saturates") << 1e30L << max;
    QTest::newRow("huge negative saturates") << -1e30L << min;
    QTest::newRow("infinity saturates") << std::numeric_limits<long double>::infinity() << max;
    // NaN has no nearest integer; Round returns 0 for it.
    QTest::newRow("nan gives 0") << std::numeric_limits<long double>::quiet_NaN() << qint64(0);
    // Extended-precision products as the chart forms them.
    QTest::newRow("5 / 100 * 10") << 5.0L / 100 * 10 << qint64(0);
    QTest::newRow("15 / 100 * 10") << 15.0L / 100 * 10 << qint64(2);
    QTest::newRow("25 / 100 * 10") << 25.0L / 100 * 10 << qint64(2);
    QTest::newRow("3 / 200 * 100") << 3.0L / 200 * 100 << qint64(2);
}

void TestChartCanvas::round()
{
    QFETCH(long double, value);
    QFETCH(qint64, expected);
    QCOMPARE(Round(value), expected);
}

void TestChartCanvas::windowsColour()
{
    // The integer is read with red in its lowest byte and blue in its third; the top byte is
    // ignored, so 0x01C08040 gives red 0x40, green 0x80 and blue 0xC0.
    QCOMPARE(ChartCanvas::toQColor(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(ChartCanvas::toQColor(0x00FF00), QColor(0, 255, 0));
    QCOMPARE(ChartCanvas::toQColor(0xFF0000), QColor(0, 0, 255));
    QCOMPARE(ChartCanvas::toQColor(0x01C08040), QColor(0x40, 0x80, 0xC0));
}

void TestChartCanvas::lineLeavesOutEndPixelInEveryDirection()
{
    // Every line between points of a small grid: one pixel per step along the longer axis,
    // the start pixel in, the end pixel out, each pixel within half a pixel of the true line.
    for (int x0 = 4; x0 <= 10; ++x0)
        for (int y0 = 4; y0 <= 10; ++y0)
            for (int x1 = 4; x1 <= 10; ++x1)
                for (int y1 = 4; y1 <= 10; ++y1) {
                    const QPoint from(x0, y0), to(x1, y1);
                    const auto pixels = inked(line(from, to));
                    const int dx = x1 - x0, dy = y1 - y0;
                    const int steps = std::max(std::abs(dx), std::abs(dy));
                    const QByteArray where = QStringLiteral("(%1,%2)->(%3,%4)")
                                                 .arg(x0)
                                                 .arg(y0)
                                                 .arg(x1)
                                                 .arg(y1)
                                                 .toLatin1();
                    // One pixel per step along the longer axis. For (4,4)->(10,6): dx is 6, dy is
                    // 2 and steps is 6, so the columns x = 4..9 are inked and x = 10 is left out.
                    QVERIFY2(pixels.size() == steps, where);
                    if (steps == 0)
                        continue;
                    QVERIFY2(pixels.contains({x0, y0}), where);
                    QVERIFY2(!pixels.contains({x1, y1}), where);
                    for (const auto &p : pixels) {
                        // t is the position along the major axis as a fraction of the whole line;
                        // it must lie in [0, 1), which keeps the end pixel out.
                        const double t = std::abs(dx) >= std::abs(dy) ? double(p.first - x0) / dx
                                                                      : double(p.second - y0) / dy;
                        QVERIFY2(t >= 0 && t < 1, where);
                        // The distance on the minor axis from the ideal line at that t; for
                        // (4,4)->(10,6) at x = 5, t is 1/6 and the ideal y is about 4.33.
                        const double minorError = std::abs(dx) >= std::abs(dy)
                                                      ? p.second - (y0 + t * dy)
                                                      : p.first - (x0 + t * dx);
                        QVERIFY2(std::abs(minorError) <= 0.5, where);
                    }
                }
}

void TestChartCanvas::lineExamples_data()
{
    using Pixels = QSet<QPair<int, int>>;
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<Pixels>("expected");
    QTest::newRow("right") << QPoint(1, 1) << QPoint(4, 1) << Pixels{{1, 1}, {2, 1}, {3, 1}};
    QTest::newRow("left") << QPoint(4, 1) << QPoint(1, 1) << Pixels{{4, 1}, {3, 1}, {2, 1}};
    QTest::newRow("up") << QPoint(2, 5) << QPoint(2, 2) << Pixels{{2, 5}, {2, 4}, {2, 3}};
    QTest::newRow("down") << QPoint(2, 2) << QPoint(2, 5) << Pixels{{2, 2}, {2, 3}, {2, 4}};
    QTest::newRow("up-left diagonal")
        << QPoint(5, 5) << QPoint(2, 2) << Pixels{{5, 5}, {4, 4}, {3, 3}};
    // The line runs over y = 18..14 with 13 left out, but only rows 15 and 14 lie inside the
    // 16-row image. Clipping keeps the start-in, end-out rule for the part that shows.
    QTest::newRow("from below the image")
        << QPoint(3, 18) << QPoint(3, 13) << Pixels{{3, 15}, {3, 14}};
    // Start equal to end draws nothing, consistent with the end pixel always being left out.
    QTest::newRow("zero length") << QPoint(3, 3) << QPoint(3, 3) << Pixels{};
}

void TestChartCanvas::lineExamples()
{
    using Pixels = QSet<QPair<int, int>>;
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(Pixels, expected);
    QCOMPARE(inked(line(from, to)), expected);
}

// The thin line covers x = 2..7. A 3-pixel pen adds one pixel on each side of each of those
// pixels, giving x = 1..8 and y = 4..6, which is 24 pixels.
void TestChartCanvas::widePen()
{
    // A wide pen stamps a square around every pixel of the one-pixel line.
    const QImage image = line(QPoint(2, 5), QPoint(8, 5), 3);
    QSet<QPair<int, int>> expected;
    for (int x = 1; x <= 8; ++x)
        for (int y = 4; y <= 6; ++y)
            expected.insert({x, y});
    QCOMPARE(inked(image), expected);
}

// Three segments of three pixels each give 9 pixels. Each inner vertex is the left-out end of one
// segment and the drawn start of the next, so the polyline loses only its final vertex.
void TestChartCanvas::polylineLeavesOutOnlyItsLastVertex()
{
    QImage image = blank();
    QPainter painter(&image);
    ChartCanvas::drawPolyline(painter, {QPoint(1, 1), QPoint(4, 1), QPoint(4, 4), QPoint(1, 4)},
                              Qt::black, 0);
    painter.end();
    QCOMPARE(image.pixel(4, 1), ink); // inner vertex drawn by the following segment
    QCOMPARE(image.pixel(4, 4), ink);
    QCOMPARE(image.pixel(2, 4), ink);
    QCOMPARE(image.pixel(1, 4), paper); // last vertex left out
    QCOMPARE(inked(image).size(), 9);
}

void TestChartCanvas::extremeCoordinatesPaintTheVisiblePart()
{
    using Pixels = QSet<QPair<int, int>>;
    // Nearly vertical towards minus infinity: the column above the start and nothing else.
    Pixels column;
    for (int y = 0; y <= 5; ++y)
        column.insert({2, y});
    // The line drifts only 3 pixels in x over about 2^31 rows, so in the visible rows it stays in
    // column 2, from its start at y = 5 up to the image edge.
    QCOMPARE(inked(line(QPoint(2, 5), QPoint(5, INT_MIN))), column);

    Pixels diagonal;
    for (int i = 0; i < 16; ++i)
        diagonal.insert({i, i});
    // The slope is exactly 1, so every diagonal pixel (i, i) of the image is drawn and nothing
    // else.
    QCOMPARE(inked(line(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX))), diagonal);

    QImage image = blank();
    QPainter painter(&image);
    // A triangle with its apex at INT_MIN; both the top row and the bottom row of the middle
    // column must be filled.
    ChartCanvas::fillPolygon(painter, {QPoint(0, 16), QPoint(8, INT_MIN), QPoint(16, 16)},
                             Qt::black);
    painter.end();
    QCOMPARE(image.pixel(8, 0), ink);
    QCOMPARE(image.pixel(8, 15), ink);
}

QTEST_MAIN(TestChartCanvas)
#include "tst_chartcanvas.moc"
