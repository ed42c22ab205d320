/*
 * Tests the chart class TRAG together with the ChartGeometry helpers it draws with and the
 * ResultChart setup of a result window. The data-driven pairs check pure arithmetic: headroom
 * added to a maximum, the vertical scale, and where horizontal and vertical grid lines fall,
 * including rounding, saturation and degenerate steps. The other slots build a chart, attach
 * TRAGGraph series by pointer, feed samples with AddValues and call Draw, then inspect Scale,
 * ScrollCount, vertex lists and pixels of Picture. Colour values given to setters hold red in the
 * low byte, so 0x0000FF shows as red and 0xFF0000 as blue.
 */
#include "chartgeometry.h"
#include "gradecolor.h"
#include "rag.h"
#include "resultchart.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QtTest>

#include <limits>

using Values = QVector<qint64>;
using Lines = QVector<qint64>;

namespace {

// Expected pixel colours: grey is the default grid colour, and silver grid lines on black appear
// in charts set up by ResultChart::configure.
const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb grey = qRgb(0x80, 0x80, 0x80);
const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);
// Used both as an extreme sample and as the clamped result of headroom and grid arithmetic.
const qint64 int64Max = std::numeric_limits<qint64>::max();

// Builds an expected list of grid coordinates from from to to inclusive; a negative step counts
// down, so steps(200, 0, -20) gives 200, 180, ..., 0. A zero step would never end, so callers pass
// only nonzero steps.
Lines steps(qint64 from, qint64 to, qint64 step)
{
    Lines lines;
    for (qint64 v = from; step > 0 ? v <= to : v >= to; v += step)
        lines.append(v);
    return lines;
}

// Counts pixels of exactly this colour inside rect, clipped to the image first so boxes touching
// an edge need no checks. Only exact matches count, so blended pixels belong to none of the
// colours.
int countColour(const QImage &image, const QRect &rect, QRgb colour)
{
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

} // namespace

// Each *_data slot supplies the rows that the slot of the same name reads through QFETCH.
class TestRAG : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void headroom_data();
    void headroom();
    void scale_data();
    void scale();
    void horizontalGridLines_data();
    void horizontalGridLines();
    void verticalGridLines_data();
    void verticalGridLines();
    void scrollCount_data();
    void scrollCount();
    void addValuesFeedsSeriesInOrder();
    void drawWithoutRescaleKeepsOldVertices();
    void gridPixelsScrollWithSamples();
    void frameTakesGridColourOfPreviousDraw();
    void cornerTexts_data();
    void cornerTexts();
    void cornerTextsNotDrawn();
    void extremeSamplesRender_data();
    void extremeSamplesRender();
    void resultWindowChartImage();
};

void TestRAG::defaults()
{
    // A fresh chart has no series and scale 0 until a Draw(true) computes one, yet its picture
    // already has the requested size.
    TRAG chart(400, 200);
    QCOMPARE(chart.GraphCount(), 0);
    QCOMPARE(chart.Scale(), 0.0);
    QCOMPARE(chart.ScrollCount(), 0);
    QCOMPARE(chart.GridStepX(), 10);
    QCOMPARE(chart.GridStepY(), 10);
    QCOMPARE(chart.GridColor(), quint32(0x808080));
    QCOMPARE(chart.BackColor(), quint32(0xFFFFFF));
    QCOMPARE(chart.PointSpacing(), 2.0);
    QCOMPARE(chart.Headroom(), 10);
    QCOMPARE(chart.Font().family(), QStringLiteral("Verdana"));
    QCOMPARE(chart.Font().pointSize(), 10);
    QCOMPARE(chart.FontColor(), quint32(0));
    QVERIFY(!chart.TextOpaque());
    QVERIFY(!chart.ShowTopLeftText() && !chart.ShowTopRightText());
    QVERIFY(!chart.ShowBottomLeftText() && !chart.ShowBottomRightText());
    QVERIFY(chart.TopLeftText().isEmpty() && chart.BottomRightText().isEmpty());
    QCOMPARE(chart.Picture().size(), QSize(400, 200));

    TRAGGraph series(3);
    chart.AddGraph(&series);
    // A null series is ignored, so only the real one is counted.
    chart.AddGraph(nullptr);
    QCOMPARE(chart.GraphCount(), 1);
    QCOMPARE(chart.Graphs().first(), &series);
}

void TestRAG::headroom_data()
{
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<int>("headroom");
    QTest::addColumn<qint64>("expected");
    // Headroom is a percentage of the maximum and the added amount rounds half to even: 0.5 adds
    // 0, 1.5 adds 2 and 2.5 adds 2.
    QTest::newRow("5 + half rounds to even 0") << qint64(5) << 10 << qint64(5);
    QTest::newRow("15 + 1.5 rounds to 2") << qint64(15) << 10 << qint64(17);
    QTest::newRow("25 + 2.5 rounds to 2") << qint64(25) << 10 << qint64(27);
    QTest::newRow("100 + 20 percent") << qint64(100) << 20 << qint64(120);
    QTest::newRow("1000 + 20 percent") << qint64(1000) << 20 << qint64(1200);
    QTest::newRow("0 stays 0") << qint64(0) << 20 << qint64(0);
    QTest::newRow("no headroom") << qint64(50) << 0 << qint64(50);
    QTest::newRow("negative headroom adds nothing") << qint64(50) << -5 << qint64(50);
    QTest::newRow("10^12") << qint64(1000000000000) << 20 << qint64(1200000000000);
    // The sum would overflow qint64, so it is clamped to the largest value.
    QTest::newRow("saturates") << int64Max << 20 << int64Max;
    // 2 times INT_MAX over 100 is 42949672.94, which rounds to 42949673; the percentage is taken
    // without int overflow.
    QTest::newRow("huge headroom")
        << qint64(2) << std::numeric_limits<int>::max() << qint64(2 + 42949673);
}

void TestRAG::headroom()
{
    QFETCH(qint64, maximum);
    QFETCH(int, headroom);
    QFETCH(qint64, expected);
    QCOMPARE(ChartGeometry::withHeadroom(maximum, headroom), expected);
}

void TestRAG::scale_data()
{
    QTest::addColumn<Values>("maxima"); // one sample per series
    QTest::addColumn<QVector<int>>("styles");
    QTest::addColumn<QVector<bool>>("visible");
    QTest::addColumn<int>("headroom");
    QTest::addColumn<double>("scale");

    // Scale is the chart height over the headroom-raised largest maximum: 200 / (100 + 20) here,
    // 200 / 1200 in the next row, and 200 / 5 where 10 percent of 5 rounds to nothing.
    QTest::newRow("100 with headroom 20")
        << Values{100} << QVector<int>{3} << QVector<bool>{true} << 20 << 200.0 / 120;
    QTest::newRow("1000 in the windows")
        << Values{1000} << QVector<int>{3} << QVector<bool>{true} << 20 << 1.0 / 6;
    QTest::newRow("5 with headroom 10")
        << Values{5} << QVector<int>{0} << QVector<bool>{true} << 10 << 40.0;
    QTest::newRow("largest of two")
        << Values{50, 100} << QVector<int>{0, 1} << QVector<bool>{true, true} << 20 << 200.0 / 120;
    // Hidden series and style 2 series do not contribute their maximum, so 500 is ignored and 100
    // sets the scale.
    QTest::newRow("hidden not counted") << Values{500, 100} << QVector<int>{0, 0}
                                        << QVector<bool>{false, true} << 20 << 200.0 / 120;
    QTest::newRow("percent bars not counted")
        << Values{500, 100} << QVector<int>{2, 3} << QVector<bool>{true, true} << 20 << 200.0 / 120;
    // When nothing counts, or the largest counted maximum is zero or negative, the scale falls
    // back to 1.
    QTest::newRow("only percent bars")
        << Values{500} << QVector<int>{2} << QVector<bool>{true} << 20 << 1.0;
    QTest::newRow("only hidden") << Values{500} << QVector<int>{0} << QVector<bool>{false} << 20
                                 << 1.0;
    QTest::newRow("no series") << Values{} << QVector<int>{} << QVector<bool>{} << 20 << 1.0;
    QTest::newRow("all zero") << Values{0, 0} << QVector<int>{0, 3} << QVector<bool>{true, true}
                              << 20 << 1.0;
    QTest::newRow("negative") << Values{-5} << QVector<int>{3} << QVector<bool>{true} << 20 << 1.0;
    QTest::newRow("10^12") << Values{1000000000000} << QVector<int>{3} << QVector<bool>{true} << 20
                           << 200.0 / 1.2e12;
    // The headroom sum saturates, so the divisor is the qint64 maximum itself.
    QTest::newRow("largest int64") << Values{int64Max} << QVector<int>{3} << QVector<bool>{true}
                                   << 20 << 200.0 / 9223372036854775807.0;
}

void TestRAG::scale()
{
    QFETCH(Values, maxima);
    QFETCH(QVector<int>, styles);
    QFETCH(QVector<bool>, visible);
    QFETCH(int, headroom);
    QFETCH(double, scale);

    TRAG chart(400, 200);
    chart.setHeadroom(headroom);
    // Each row gets its own series of capacity 17; AddValues hands the i-th maximum to the i-th
    // series, and Draw(true) recomputes the scale from them.
    std::vector<std::unique_ptr<TRAGGraph>> series;
    for (int i = 0; i < maxima.size(); ++i) {
        series.push_back(std::make_unique<TRAGGraph>(17));
        series.back()->setStyle(quint8(styles[i]));
        series.back()->setVisible(visible[i]);
        chart.AddGraph(series.back().get());
    }
    chart.AddValues(maxima);
    chart.Draw(true);
    QCOMPARE(chart.Scale(), scale);
}

void TestRAG::horizontalGridLines_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("gridStepY");
    QTest::addColumn<double>("scale");
    QTest::addColumn<Lines>("lines");

    // Lines start at the bottom row and move up by gridStepY times scale pixels, each taken from
    // the previous line and rounded half to even: 33.33 pixels give 167, 134, 101 and so on while
    // the line stays at or below row 0.
    QTest::newRow("maximum 100, headroom 20")
        << 200 << 20 << 200.0 / 120 << Lines{200, 167, 134, 101, 68, 35, 2};
    QTest::newRow("scale 1") << 200 << 20 << 1.0 << steps(200, 0, -20);
    // Each step rounds from a whole pixel, so 3.33 pixels become exactly 3.
    QTest::newRow("maximum 1000 in the windows") << 200 << 20 << 1.0 / 6 << steps(200, 2, -3);
    // A step that rounds to no movement ends the list after the bottom line: here it is 1/6000 of
    // a pixel, and with scale 0 it is nothing.
    QTest::newRow("10^12 stops at once") << 200 << 20 << 200.0 / 1.2e12 << Lines{200};
    QTest::newRow("scale 0 before any rescale") << 200 << 20 << 0.0 << Lines{200};
    // 200 - 0.5 rounds to even 200, so nothing moves; from 201, 200.5 rounds to 200 once and then
    // stalls there.
    QTest::newRow("half a pixel does not advance") << 200 << 1 << 0.5 << Lines{200};
    QTest::newRow("half a pixel from odd") << 201 << 1 << 0.5 << Lines{201, 200};
    QTest::newRow("just over half a pixel") << 5 << 1 << 0.51 << steps(5, 0, -1);
    // A negative step would move downward, so only the bottom line is given.
    QTest::newRow("negative step") << 200 << -20 << 1.0 << Lines{200};
}

void TestRAG::horizontalGridLines()
{
    QFETCH(int, height);
    QFETCH(int, gridStepY);
    QFETCH(double, scale);
    QFETCH(Lines, lines);
    QCOMPARE(ChartGeometry::horizontalGridLines(height, gridStepY, scale), lines);
}

void TestRAG::verticalGridLines_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("scrollCount");
    QTest::addColumn<int>("gridStepX");
    QTest::addColumn<double>("pointSpacing");
    QTest::addColumn<Lines>("lines");

    // Vertical lines are gridStepX samples apart, 2 * 25 = 50 pixels, from the left edge through
    // the width inclusive. Scrolling shifts them left by scrollCount samples: one scroll starts at
    // -25 and ends at 375, the last one not past 400.
    QTest::newRow("windows, scroll 0") << 400 << 0 << 2 << 25.0 << steps(0, 400, 50);
    QTest::newRow("windows, scroll 1") << 400 << 1 << 2 << 25.0 << steps(-25, 375, 50);
    QTest::newRow("defaults") << 400 << 0 << 10 << 2.0 << steps(0, 400, 20);
    QTest::newRow("defaults, scroll 3") << 400 << 3 << 10 << 2.0 << steps(-6, 394, 20);
    // Each x rounds half to even from the previous whole pixel: 0.6 advances by 1 each time, while
    // 0.5 rounds back to 0 and ends the list.
    QTest::newRow("below a pixel still advances") << 10 << 0 << 2 << 0.3 << steps(0, 10, 1);
    QTest::newRow("half a pixel does not advance") << 400 << 0 << 2 << 0.25 << Lines{0};
    // A zero or negative step gives only the first line, and so does a step far wider than the
    // chart.
    QTest::newRow("GridStepX 0") << 400 << 0 << 0 << 25.0 << Lines{0};
    QTest::newRow("negative GridStepX and spacing") << 400 << 0 << -2 << -25.0 << Lines{0};
    QTest::newRow("negative spacing") << 400 << 0 << 2 << -25.0 << Lines{0};
    QTest::newRow("huge spacing") << 400 << 0 << 2 << 1e300 << Lines{0};
    // Scrolled by one, the start of -1e300 is clamped to minus the qint64 maximum.
    QTest::newRow("huge spacing scrolled") << 400 << 1 << 2 << 1e300 << Lines{-int64Max, 0};
}

void TestRAG::verticalGridLines()
{
    QFETCH(int, width);
    QFETCH(int, scrollCount);
    QFETCH(int, gridStepX);
    QFETCH(double, pointSpacing);
    QFETCH(Lines, lines);
    QCOMPARE(ChartGeometry::verticalGridLines(width, scrollCount, gridStepX, pointSpacing), lines);
}

void TestRAG::scrollCount_data()
{
    QTest::addColumn<int>("gridStepX");
    QTest::addColumn<QVector<int>>("afterEachCall");
    // A capacity-17 series needs 17 samples to fill, and ScrollCount stays 0 until then.
    const QVector<int> filling(17, 0);
    // Once full, each sample drops the oldest and advances ScrollCount modulo GridStepX: with 2 it
    // alternates 1, 0, and with 3 it cycles 1, 2, 0.
    QTest::newRow("GridStepX 2") << 2 << filling + QVector<int>{1, 0, 1, 0, 1};
    QTest::newRow("GridStepX 3") << 3 << filling + QVector<int>{1, 2, 0, 1};
    // With GridStepX 0 there is no cycle and the count stays 0.
    QTest::newRow("GridStepX 0") << 0 << filling + QVector<int>{0, 0};
}

void TestRAG::scrollCount()
{
    QFETCH(int, gridStepX);
    QFETCH(QVector<int>, afterEachCall);

    TRAG chart(400, 200);
    chart.setGridStepX(gridStepX);
    TRAGGraph series(17);
    chart.AddGraph(&series);
    QVector<int> seen;
    for (int i = 0; i < afterEachCall.size(); ++i) {
        chart.AddValues({i});
        seen.append(chart.ScrollCount());
    }
    QCOMPARE(seen, afterEachCall);
}

void TestRAG::addValuesFeedsSeriesInOrder()
{
    TRAG empty(400, 200);
    empty.AddValues({1, 2});
    // With no series the values go nowhere and nothing scrolls.
    QCOMPARE(empty.ScrollCount(), 0);

    TRAG chart(400, 200);
    TRAGGraph first(17), second(17);
    chart.AddGraph(&first);
    chart.AddValues({5, 6});
    // Values beyond the series count are ignored: 6 has no series to go to.
    QCOMPARE(first.Values().toVector(), Values{5});

    chart.AddGraph(&second);
    chart.AddValues({7});
    chart.AddValues({8, 9});
    QCOMPARE(first.Values().toVector(), (Values{5, 7, 8}));
    // A one-value list feeds only the first series, so the second holds just 9 from the later
    // call.
    QCOMPARE(second.Values().toVector(), Values{9});
}

void TestRAG::drawWithoutRescaleKeepsOldVertices()
{
    TRAG chart(400, 200);
    TRAGGraph series(17);
    chart.AddGraph(&series);
    chart.AddValues({10});
    chart.AddValues({20});
    chart.AddValues({30});
    chart.Draw(true);
    chart.Draw(true); // frame colour settles from the second Draw on
    const QVector<QPoint> points = series.Points();
    const double scale = chart.Scale();
    const QImage picture = chart.Picture();

    // A much larger sample arrives, yet Draw(false) leaves vertices, scale and pixels exactly as
    // they were.
    chart.AddValues({1000});
    chart.Draw(false);
    QCOMPARE(series.Points(), points);
    QCOMPARE(chart.Scale(), scale);
    QCOMPARE(chart.Picture(), picture);

    // Only a rescaling Draw takes the new sample in: four vertices and a smaller scale, since 1000
    // exceeds the old maximum.
    chart.Draw(true);
    QCOMPARE(series.Points().size(), 4);
    QVERIFY(chart.Scale() < scale);
    QVERIFY(chart.Picture() != picture);
}

void TestRAG::gridPixelsScrollWithSamples()
{
    TRAG chart(400, 200);
    TRAGGraph series(1); // one vertex paints nothing, but its maximum scales the chart
    ResultChart::configure(chart, series);
    series.setStyle(0);
    chart.AddValues({100});
    chart.Draw(true);
    const QImage first = chart.Picture();

    // These rows come from the line table for maximum 100; the rows just above and below are
    // black, so each line is one pixel thick.
    for (int y : {167, 134, 101, 68, 35, 2}) {
        QCOMPARE(first.pixel(10, y), silver);
        QCOMPARE(first.pixel(10, y - 1), black);
        QCOMPARE(first.pixel(10, y + 1), black);
    }
    // Vertical lines every 50 pixels reach the bottom row, with black right beside them and
    // halfway between.
    for (int x = 0; x <= 350; x += 50) {
        QCOMPARE(first.pixel(x, 120), silver);
        QCOMPARE(first.pixel(x, 199), silver); // lines reach the last row
        QCOMPARE(first.pixel(x + 1, 120), black);
        QCOMPARE(first.pixel(x + 25, 120), black);
    }

    chart.AddValues({100}); // the full series drops one: the grid moves by one sample
    QCOMPARE(chart.ScrollCount(), 1);
    chart.Draw(true);
    const QImage scrolled = chart.Picture();
    for (int x = 25; x <= 375; x += 50) {
        QCOMPARE(scrolled.pixel(x, 120), silver);
        QCOMPARE(scrolled.pixel(x - 25, 120), x == 25 ? silver : black); // column 0: the frame
    }
}

void TestRAG::frameTakesGridColourOfPreviousDraw()
{
    // Grid lines at x = 0, 20 (and 40, outside) and y = 30 (outside), 23, 16, 9, 2.
    TRAG chart(40, 30);
    chart.setGridStepY(7);
    // Returns the frame colour when the top, right and bottom edges agree, otherwise a colour no
    // check expects, so a partly painted frame fails.
    const auto frame = [&] {
        const QImage &image = chart.Picture();
        const QRgb top = image.pixel(10, 0);
        const bool same = image.pixel(39, 15) == top && image.pixel(10, 29) == top;
        return same ? top : qRgb(1, 2, 3);
    };
    // The first Draw has no previous grid colour, so the frame is black while the interior stays
    // the white background.
    chart.Draw(true);
    QCOMPARE(frame(), black);
    QCOMPARE(chart.Picture().pixel(38, 15), white);
    chart.Draw(true);
    QCOMPARE(frame(), grey);
    // The new grid colour shows in the grid lines at once but reaches the frame only on the
    // following Draw.
    chart.setGridColor(0x0000FF);
    chart.Draw(true);
    QCOMPARE(frame(), grey);
    QCOMPARE(chart.Picture().pixel(20, 15), red);
    chart.Draw(true);
    QCOMPARE(frame(), red);
}

void TestRAG::cornerTexts_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<bool>("opaque");
    const char *names[] = {"top left", "top right", "bottom left", "bottom right"};
    // Eight rows: every corner with an opaque and a transparent text background.
    for (int corner = 0; corner < 4; ++corner) {
        QTest::addRow("%s opaque", names[corner]) << corner << true;
        QTest::addRow("%s transparent", names[corner]) << corner << false;
    }
}

void TestRAG::cornerTexts()
{
    QFETCH(int, corner);
    QFETCH(bool, opaque);

    // A dense red grid (every 2 rows, every 3 columns) on white, text in blue.
    TRAG chart(300, 120);
    chart.setGridColor(0x0000FF);
    chart.setGridStepY(2);
    chart.setGridStepX(1);
    chart.setPointSpacing(3.0);
    chart.setFontColor(0xFF0000);
    chart.setTextOpaque(opaque);
    chart.Font().setBold(true);
    const QString text = QStringLiteral("Ag 42 Mbit/s Ø");
    switch (corner) {
    case 0:
        chart.setTopLeftText(text);
        chart.setShowTopLeftText(true);
        break;
    case 1:
        chart.setTopRightText(text);
        chart.setShowTopRightText(true);
        break;
    case 2:
        chart.setBottomLeftText(text);
        chart.setShowBottomLeftText(true);
        break;
    default:
        chart.setBottomRightText(text);
        chart.setShowBottomRightText(true);
        break;
    }
    // Drawn twice so the frame also takes the red grid colour; checks beside a box at the left or
    // top edge then find red in column or row 0.
    chart.Draw(true);
    chart.Draw(true);
    const QImage &image = chart.Picture();

    const QFontMetrics metrics(chart.Font(), &image);
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    const bool right = corner % 2 == 1, bottom = corner >= 2;
    // The expected box is the text's advance by the font's line height, one pixel in from the
    // chosen corner's two edges.
    const QRect box(
        QPoint(right ? 300 - size.width() - 1 : 1, bottom ? 120 - size.height() - 1 : 1), size);

    QVERIFY(countColour(image, box, blue) > 20);
    // All blue in the image lies inside the box, so the text is drawn at this corner only.
    QCOMPARE(countColour(image, image.rect(), blue), countColour(image, box, blue));
    // An opaque background covers the grid inside the box; a transparent one lets grid pixels
    // through.
    if (opaque)
        QCOMPARE(countColour(image, box, red), 0);
    else
        QVERIFY(countColour(image, box, red) > 0);
    // Every box pixel is white, blue or red, so the text has no blended edge pixels.
    QCOMPARE(countColour(image, box, white) + countColour(image, box, blue) +
                 countColour(image, box, red),
             box.width() * box.height());
    // Around the box the grid shows on every side, including the free edge column and row.
    QVERIFY(countColour(image, QRect(box.left() - 1, box.top(), 1, box.height()), red) > 0);
    QVERIFY(countColour(image, QRect(box.right() + 1, box.top(), 1, box.height()), red) > 0);
    QVERIFY(countColour(image, QRect(box.left(), box.top() - 1, box.width(), 1), red) > 0);
    QVERIFY(countColour(image, QRect(box.left(), box.bottom() + 1, box.width(), 1), red) > 0);
}

void TestRAG::cornerTextsNotDrawn()
{
    TRAG chart(300, 120);
    chart.setFontColor(0xFF0000);
    chart.setTextOpaque(true);
    chart.setShowTopLeftText(true);                     // flag without text
    chart.setTopRightText(QStringLiteral("42 Mbit/s")); // text without flag
    chart.setBottomLeftText(QStringLiteral("42 Mbit/s"));
    chart.Draw(true);
    // A corner text needs both its flag and its text; either one alone draws nothing.
    QCOMPARE(countColour(chart.Picture(), chart.Picture().rect(), blue), 0);

    // A setter only stores: the text shows from the next Draw on.
    chart.setShowBottomLeftText(true);
    QCOMPARE(countColour(chart.Picture(), chart.Picture().rect(), blue), 0);
    // Even a Draw without rescaling paints the corner texts.
    chart.Draw(false);
    QVERIFY(countColour(chart.Picture(), chart.Picture().rect(), blue) > 0);
}

void TestRAG::extremeSamplesRender_data()
{
    QTest::addColumn<Values>("samples");
    QTest::addColumn<int>("peakY"); // y of sample 1's vertex, -1 when off the image
    // The scale is 200 / 1.2e12, so 10^12 spans 166.67 pixels, rounded to 167, and the vertex sits
    // at 200 - 167 - 3 = 30.
    QTest::newRow("10^12") << Values{10, 1000000000000, 10} << 30;
    // Negative samples and samples at the qint64 limits put the vertex outside the image, so these
    // rows only check that drawing survives them.
    QTest::newRow("-5") << Values{-5, -5, -5} << -1;
    QTest::newRow("largest int64") << Values{0, int64Max, 0} << -1; // saturated headroom: y -3
    QTest::newRow("smallest int64") << Values{0, std::numeric_limits<qint64>::min(), 0} << -1;
}

void TestRAG::extremeSamplesRender()
{
    QFETCH(Values, samples);
    QFETCH(int, peakY);

    TRAG chart(400, 200);
    TRAGGraph series(17);
    ResultChart::configure(chart, series);
    // A first Draw before any sample also covers drawing an empty series.
    chart.Draw(true);
    for (qint64 sample : samples) {
        chart.AddValues({sample});
        chart.Draw(true);
    }
    const QImage &image = chart.Picture();
    QCOMPARE(image.size(), QSize(400, 200));
    QCOMPARE(image.pixel(0, 100), silver); // the grid is painted
    if (peakY >= 0) {
        // Column 25 holds the middle sample's outlined vertex, with the area filled in the default
        // green below it.
        QCOMPARE(image.pixel(25, peakY), black);
        QCOMPARE(image.pixel(25, 150), qRgb(0, 128, 0));
    }
}

void TestRAG::resultWindowChartImage()
{
    TRAG chart(ResultChart::Width, ResultChart::Height);
    TRAGGraph series(ResultChart::SeriesCapacity);
    ResultChart::configure(chart, series);
    series.setColor(0x00FF00);
    chart.Draw(true);

    // What a result window does per measurement: sample, redraw, then the texts and grade.
    const Values speeds = {91, 93, 94, 92, 94, 95, 88, 61, 47, 72, 90, 93, 94,
                           94, 92, 95, 93, 89, 94, 93, 38, 85, 92, 94, 93, 94};
    qint64 total = 0;
    ColorValue grade = 0;
    for (int i = 0; i < speeds.size(); ++i) {
        const qint64 v = speeds[i];
        total += v;
        chart.AddValues({v});
        chart.Draw(true);
        // The grade depends on the previous grade as well as the speed. Colours and texts set
        // after Draw appear only on the next Draw, which is why one more sample is drawn after the
        // loop.
        grade = gradeColorFor(v, grade);
        chart.setShowTopRightText(true);
        chart.setFontColor(grade);
        chart.setTopRightText(QStringLiteral("%1 Mbit/s").arg(v));
        series.setColor(grade);
        chart.setShowTopLeftText(true);
        // The average is the integer quotient of the running total.
        chart.setTopLeftText(QStringLiteral("%1 Mbit/s Ø").arg(total / (i + 1)));
    }
    chart.AddValues({93});
    chart.Draw(true);

    const QImage &image = chart.Picture();
    const QString path =
        QDir::current().absoluteFilePath(QStringLiteral("chart-result-window.png"));
    // The image is saved in the working directory for inspection after the run; a failed save
    // fails the test.
    QVERIFY(image.save(path));
    qInfo("Chart written to %s", qPrintable(path));

    const QRgb area = qRgb(31, 255, 0); // the grade of 94 Mbit/s
    // The bottom of the filled area, drawn in the last grade set in the loop.
    QCOMPARE(image.pixel(200, 190), area);
    QCOMPARE(image.pixel(210, 20), black);
    QCOMPARE(image.pixel(210, 25), silver); // a horizontal grid line above the area
    const QFontMetrics metrics(chart.Font(), &image);
    // Both corner texts are drawn in the grade colour; the top-right box starts at x 300 and is 99
    // pixels wide.
    QVERIFY(countColour(image, QRect(1, 1, 120, metrics.height()), area) > 20);
    QVERIFY(countColour(image, QRect(300, 1, 99, metrics.height()), area) > 20);
}

QTEST_MAIN(TestRAG)
#include "tst_rag.moc"
