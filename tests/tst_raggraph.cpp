/*
 * Tests TRAGGraph on its own: how AddValue keeps a bounded window of samples and its maximum, how
 * ComputePoints turns samples into vertices per style, which callbacks fire, and how Paint renders
 * them onto an image. Samples go in through AddValue, ComputePoints must run for the vertices to
 * reflect them, and Paint then draws those vertices at the given height and scale. By the rows,
 * style 0 is a line, 1 value bars, 2 percent bars and 3 a filled area. Pixels are compared by
 * exact colour on a white canvas.
 */
#include "raggraph.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <climits>
#include <limits>

using Values = QVector<qint64>;
using Points = QVector<QPoint>;
using Colours = QVector<QRgb>;

namespace {

const QRgb paper = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb green = qRgb(0, 128, 0);    // default Color 0x008000
const QRgb yellow = qRgb(255, 255, 0); // default Color2 0x00FFFF
const QRgb red = qRgb(255, 0, 0);      // default Color3 0x0000FF
// H is both the image height and the height given to ComputePoints and Paint, so vertex rows map
// straight to pixel rows.
constexpr int H = 200;

void feed(TRAGGraph &graph, const Values &samples)
{
    for (qint64 sample : samples)
        graph.AddValue(sample);
}

// Gives every test the same white 200 by H canvas, so any other pixel comes from the graph.
QImage paint(const TRAGGraph &graph, double scale = 1.0)
{
    QImage image(200, H, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    graph.Paint(painter, H, scale);
    return image;
}

// A row as its runs of colours, e.g. paper, black, green, black, paper.
Colours runs(const QImage &image, int y)
{
    Colours colours;
    for (int x = 0; x < image.width(); ++x)
        if (colours.isEmpty() || colours.last() != image.pixel(x, y))
            colours.append(image.pixel(x, y));
    return colours;
}

} // namespace

class TestRAGGraph : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void addValue_data();
    void addValue();
    void clearKeepsPointsUntilNextComputation();
    void computePoints_data();
    void computePoints();
    void notifications();
    void barColours_data();
    void barColours();
    void filledAreaIsOutlinedInBlackExceptAlongTheBottom();
    void lineLeavesOutItsLastVertex();
    void hiddenOrUnknownStylePaintsNothing_data();
    void hiddenOrUnknownStylePaintsNothing();
    void extremeSamplesPaint();
};

void TestRAGGraph::defaults()
{
    // A new graph already holds Capacity vertices at the origin before any sample; a negative
    // capacity gives none.
    const TRAGGraph graph(17);
    QCOMPARE(graph.Capacity(), 17);
    QCOMPARE(graph.MaxValue(), qint64(0));
    QCOMPARE(graph.Values().Count(), 0);
    QCOMPARE(graph.Style(), quint8(0));
    QCOMPARE(graph.Color(), quint32(0x008000));
    QCOMPARE(graph.PenWidth(), 0);
    QCOMPARE(graph.Color2(), quint32(0x00FFFF));
    QCOMPARE(graph.Color3(), quint32(0x0000FF));
    QCOMPARE(graph.LowThreshold(), 40);
    QCOMPARE(graph.HighThreshold(), 70);
    QVERIFY(graph.Visible());
    QCOMPARE(graph.Points(), Points(17, QPoint(0, 0)));
    QVERIFY(TRAGGraph(-3).Points().isEmpty());
}

void TestRAGGraph::addValue_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<Values>("samples");
    QTest::addColumn<Values>("kept");
    QTest::addColumn<qint64>("maxValue");

    Values oneTo17;
    for (int i = 1; i <= 17; ++i)
        oneTo17.append(i);
    // 18 samples into capacity 17: 100 is dropped as the oldest and the maximum is recomputed from
    // what remains, 17.
    QTest::newRow("largest dropped, next largest rules")
        << 17 << (Values{100} + oneTo17) << oneTo17 << qint64(17);
    QTest::newRow("largest kept in the middle")
        << 3 << Values{1, 9, 2, 3} << Values{9, 2, 3} << qint64(9);
    // The maximum never goes below 0, even when every kept sample is negative.
    QTest::newRow("all negative") << 5 << Values{-3, -1, -7} << Values{-3, -1, -7} << qint64(0);
    QTest::newRow("capacity 0 keeps nothing") << 0 << Values{5, 6} << Values{} << qint64(0);
    QTest::newRow("negative capacity keeps nothing") << -2 << Values{5} << Values{} << qint64(0);
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // The qint64 maximum is pushed out first, so the maximum comes from the remaining min and 4.
    QTest::newRow("extremes") << 2 << Values{max, min, 4} << Values{min, 4} << qint64(4);
}

void TestRAGGraph::addValue()
{
    QFETCH(int, capacity);
    QFETCH(Values, samples);
    QFETCH(Values, kept);
    QFETCH(qint64, maxValue);

    TRAGGraph graph(capacity);
    feed(graph, samples);
    QCOMPARE(graph.Values().toVector(), kept);
    QCOMPARE(graph.MaxValue(), maxValue);
}

void TestRAGGraph::clearKeepsPointsUntilNextComputation()
{
    TRAGGraph graph(17);
    graph.setStyle(3);
    feed(graph, {10, 20, 30});
    graph.ComputePoints(H, 1.0, 25.0);
    const Points before = graph.Points();

    // Clear empties samples and maximum but keeps the old vertices until ComputePoints runs again.
    graph.Clear();
    QCOMPARE(graph.MaxValue(), qint64(0));
    QCOMPARE(graph.Values().Count(), 0);
    QCOMPARE(graph.Points(), before);

    graph.ComputePoints(H, 1.0, 25.0);
    // An area without samples still has its start vertex on the base line.
    QCOMPARE(graph.Points(), Points{QPoint(0, H)});
}

void TestRAGGraph::computePoints_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<Values>("samples");
    QTest::addColumn<Points>("expected");

    // Line y is H minus sample times scale minus 3, and x is index times spacing, so 20 gives 200
    // - 20 - 3 = 177. An area has one vertex more than samples: the first and last samples sit on
    // the base line and a closing vertex one spacing further is added.
    QTest::newRow("area leaves out oldest and newest")
        << 3 << 1.0 << 25.0 << Values{10, 20, 30}
        << Points{{0, 200}, {25, 177}, {50, 200}, {75, 200}};
    QTest::newRow("area of five") << 3 << 1.0 << 25.0 << Values{10, 100, 150, 100, 10}
                                  << Points{{0, 200}, {25, 97},   {50, 47},
                                            {75, 97}, {100, 200}, {125, 200}};
    QTest::newRow("area of none") << 3 << 1.0 << 25.0 << Values{} << Points{{0, 200}};
    QTest::newRow("area of one") << 3 << 1.0 << 25.0 << Values{40} << Points{{0, 200}, {25, 200}};
    QTest::newRow("area of two") << 3 << 1.0 << 25.0 << Values{40, 50}
                                 << Points{{0, 200}, {25, 200}, {50, 200}};
    QTest::newRow("line") << 0 << 2.0 << 25.0 << Values{10, 20, 30}
                          << Points{{0, 177}, {25, 157}, {50, 137}};
    // 5 * 0.5 = 2.5 rounds to even 2, giving 195; 7 * 0.5 = 3.5 rounds to 4, giving 193.
    QTest::newRow("y half to even down") << 0 << 0.5 << 25.0 << Values{5} << Points{{0, H - 2 - 3}};
    QTest::newRow("y half to even up") << 0 << 0.5 << 25.0 << Values{7} << Points{{0, H - 4 - 3}};
    // x rounds half to even as well: 2.5 gives 2 and 7.5 gives 8.
    QTest::newRow("x halves to even")
        << 0 << 1.0 << 2.5 << Values{0, 0, 0, 0} << Points{{0, 197}, {2, 197}, {5, 197}, {8, 197}};
    // -5 gives 200 + 5 - 3 = 202, below the image.
    QTest::newRow("negative sample below the axis")
        << 0 << 1.0 << 25.0 << Values{-5} << Points{{0, 202}};
    QTest::newRow("value bars like line")
        << 1 << 1.0 << 10.0 << Values{39, 71} << Points{{0, 158}, {10, 126}};
    // Percent bars store a height rather than a top: 0 gives 3, 50 gives 100 and 100 gives 197 at
    // this height.
    QTest::newRow("percent bars hold heights")
        << 2 << 1.0 << 10.0 << Values{50, 0, 100} << Points{{0, 100}, {10, 3}, {20, 197}};
    QTest::newRow("unknown style like line")
        << 7 << 1.0 << 25.0 << Values{10, 20} << Points{{0, 187}, {25, 177}};
    // y values outside int range clamp: 10^12 lands at INT_MIN, and the qint64 minimum at INT_MAX.
    QTest::newRow("huge sample saturates")
        << 0 << 1.0 << 25.0 << Values{1000000000000, std::numeric_limits<qint64>::min()}
        << Points{{0, INT_MIN}, {25, INT_MAX}};
    QTest::newRow("huge percent saturates")
        << 2 << 1.0 << 10.0 << Values{std::numeric_limits<qint64>::max()} << Points{{0, INT_MAX}};
}

void TestRAGGraph::computePoints()
{
    QFETCH(int, style);
    QFETCH(double, scale);
    QFETCH(double, spacing);
    QFETCH(Values, samples);
    QFETCH(Points, expected);

    TRAGGraph graph(17);
    graph.setStyle(quint8(style));
    feed(graph, samples);
    graph.ComputePoints(H, scale, spacing);
    QCOMPARE(graph.Points(), expected);
}

void TestRAGGraph::notifications()
{
    TRAGGraph graph(2);
    QStringList events;
    // Both callbacks receive the graph itself as sender.
    graph.OnChange = [&](TRAGGraph &sender) {
        QCOMPARE(&sender, &graph);
        events << "change";
    };
    graph.OnUpdate = [&](TRAGGraph &sender) {
        QCOMPARE(&sender, &graph);
        events << "update";
    };

    graph.AddValue(1);
    graph.AddValue(2);
    graph.AddValue(3); // drops one: still a single notification
    graph.setStyle(3);
    graph.setColor(0x00FF00);
    graph.ComputePoints(H, 1.0, 25.0);
    graph.Clear();
    // The seven calls yield four updates followed by two changes; dropping the oldest sample adds
    // no extra event.
    QCOMPARE(events, (QStringList{"update", "update", "update", "update", "change", "change"}));

    events.clear();
    // Once hidden, neither setVisible nor ComputePoints fires a callback.
    graph.setVisible(false);
    graph.ComputePoints(H, 1.0, 25.0);
    QVERIFY(events.isEmpty());
}

void TestRAGGraph::barColours_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<Values>("samples");
    QTest::addColumn<Colours>("colours");

    // Value bars are red below LowThreshold 40, yellow from 40 to 70 and green above HighThreshold
    // 70.
    QTest::newRow("by value, low is red")
        << 1 << Values{39, 40, 70, 71} << Colours{red, yellow, yellow, green};
    QTest::newRow("by value, small is red") << 1 << Values{1} << Colours{red};
    // Percent bars reverse the order: green up to 40, yellow from 41 to 71, red from 72.
    QTest::newRow("by percent, low is green")
        << 2 << Values{50, 0, 100} << Colours{yellow, green, red};
    QTest::newRow("by percent, band edges")
        << 2 << Values{40, 41, 71, 72} << Colours{green, yellow, yellow, red};
}

void TestRAGGraph::barColours()
{
    QFETCH(int, style);
    QFETCH(Values, samples);
    QFETCH(Colours, colours);

    TRAGGraph graph(17);
    graph.setStyle(quint8(style));
    feed(graph, samples);
    graph.ComputePoints(H, 1.0, 10.0);
    const QImage image = paint(graph);

    QCOMPARE(graph.Points().size(), colours.size());
    for (int i = 0; i < colours.size(); ++i) {
        const QPoint vertex = graph.Points()[i];
        // Value bars hold their top; percent bars hold their height.
        const int top = style == 2 ? H - vertex.y() : vertex.y();
        // Each bar is one pixel wide and reaches the bottom row, while its end row stays white, so
        // the bar stops one pixel short of the stored end.
        QCOMPARE(image.pixel(vertex.x(), H - 1), colours[i]);
        if (top >= 0 && top < H) {
            QCOMPARE(image.pixel(vertex.x(), top), paper); // the bar's end pixel
            if (top + 1 < H)
                QCOMPARE(image.pixel(vertex.x(), top + 1), colours[i]);
        }
        QCOMPARE(image.pixel(vertex.x() + 1, H - 1), paper);
    }
}

void TestRAGGraph::filledAreaIsOutlinedInBlackExceptAlongTheBottom()
{
    // Vertices (0,200) (25,97) (50,47) (75,97) (100,200) (125,200).
    TRAGGraph graph(17);
    graph.setStyle(3);
    feed(graph, {10, 100, 150, 100, 10});
    graph.ComputePoints(H, 1.0, 25.0);
    const QImage image = paint(graph);

    // Row 150 crosses both sloped edges, so the green fill is bounded by black on each side.
    QCOMPARE(runs(image, 150), (Colours{paper, black, green, black, paper}));
    // Row 199 lies just above the base line at 200, so only the sloped edges show black there and
    // the fill runs between them.
    QCOMPARE(runs(image, 199), (Colours{black, green, black, paper}));
    QCOMPARE(image.pixel(0, 199), black);
    QCOMPARE(image.pixel(50, 199), green);
    QCOMPARE(image.pixel(25, 97), black);
    QCOMPARE(image.pixel(50, 47), black);
    // The outline covers the peak vertex but nothing above it.
    QCOMPARE(image.pixel(50, 46), paper);
    QCOMPARE(image.pixel(50, 52), green);
    QCOMPARE(image.pixel(110, 199), paper); // the closing stretch encloses nothing
}

void TestRAGGraph::lineLeavesOutItsLastVertex()
{
    TRAGGraph graph(17);
    graph.setColor(0x0000FF);
    feed(graph, {10, 10, 10});
    graph.ComputePoints(H, 1.0, 25.0);
    const QImage image = paint(graph);
    // Color 0x0000FF paints red, and y 187 = 200 - 10 - 3; the line covers x 0 to 49 and leaves
    // out the last vertex at 50.
    QCOMPARE(image.pixel(0, 187), red);
    QCOMPARE(image.pixel(25, 187), red);
    QCOMPARE(image.pixel(49, 187), red);
    QCOMPARE(image.pixel(50, 187), paper);
}

void TestRAGGraph::hiddenOrUnknownStylePaintsNothing_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("visible");
    // Every known style hidden, then visible styles outside 0 to 3.
    for (int style = 0; style <= 3; ++style)
        QTest::addRow("hidden style %d", style) << style << false;
    QTest::newRow("style 4") << 4 << true;
    QTest::newRow("style 255") << 255 << true;
}

void TestRAGGraph::hiddenOrUnknownStylePaintsNothing()
{
    QFETCH(int, style);
    QFETCH(bool, visible);

    TRAGGraph graph(17);
    graph.setStyle(quint8(style));
    graph.setVisible(visible);
    feed(graph, {10, 50, 90, 30});
    graph.ComputePoints(H, 1.0, 25.0);
    // Vertices are still computed for these graphs; only painting is skipped.
    QVERIFY(graph.Points() != Points(17, QPoint(0, 0)));
    const QImage image = paint(graph);
    QCOMPARE(runs(image, 150), Colours{paper});
    QCOMPARE(runs(image, 199), Colours{paper});
}

void TestRAGGraph::extremeSamplesPaint()
{
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // Every style paints samples at both qint64 limits and 10^12 without failing.
    for (quint8 style = 0; style <= 3; ++style) {
        TRAGGraph graph(17);
        graph.setStyle(style);
        feed(graph, {min, max, 1000000000000, -5, max, min});
        graph.ComputePoints(H, 1.0, 25.0);
        const QImage image = paint(graph);
        QVERIFY(!image.isNull());
    }
    // Samples far above the chart reach its top edge.
    TRAGGraph bars(17);
    bars.setStyle(1);
    feed(bars, {1000000000000});
    bars.ComputePoints(H, 1.0, 25.0);
    const QImage image = paint(bars);
    // The vertex clamps to INT_MIN, and the green bar fills column 0 from row 0 through row H - 1.
    QCOMPARE(image.pixel(0, 0), green);
    QCOMPARE(image.pixel(0, H - 1), green);
}

QTEST_MAIN(TestRAGGraph)
#include "tst_raggraph.moc"
