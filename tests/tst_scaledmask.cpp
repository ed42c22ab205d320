/*
 * Shows a chooser, server or client window on a screen scaled by the factor main sets, in front of
 * a white frameless backdrop, and screenshots it. The screenshot is retried until the window's
 * left frame edge shows, so the window has been drawn. Each corner square of kCorner × scale
 * device pixels must hold no key-coloured pixel. The window's mask must exclude its four outermost
 * corner points yet include a point on the left edge half way down.
 */
#include "fakerunner.h"
#include "resultwindowfixture.h"
#include "screenshot.h"
#include "torvaneclientform.h"
#include "torvaneform.h"
#include "torvaneserverform.h"

#include <QtTest>

/*!
 * The shape mask on a scaled screen (QT_SCALE_FACTOR from TORVANE_TEST_SCALE, 2 unless
 * given): all four rounded corners of every window see-through, without a rim of the key
 * colour outside the curve, as at scale 1.
 */
class TestScaledMask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cornersShowNoKeyColour_data();
    void cornersShowNoKeyColour();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_behind;
};

namespace {

// The corner square's side in logical pixels. At scale 2, it becomes 46 device pixels.
constexpr int kCorner = 23;
const QPoint kPlace(30, 30);

/// Navy and the dark purples it blends into with the red frame: blue above red and green.
bool keyColoured(QRgb pixel)
{
    // A pixel counts when blue exceeds both red and green by more than 16. For example, (20, 20,
    // 60) counts, and white or grey never does.
    return qBlue(pixel) > qRed(pixel) + 16 && qBlue(pixel) > qGreen(pixel) + 16;
}

int keyColouredPixels(const QImage &shot, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += keyColoured(shot.pixel(x, y));
    return count;
}

} // namespace

void TestScaledMask::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Points this process's temporary files at the test directory.
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    Torvane_Unit::TempDir = m_dir.path();
    Torvane_Unit::LanguageOffset = Torvane_Unit::English;
    // White behind every window: what its corners must show.
    m_behind = std::make_unique<QWidget>();
    m_behind->setWindowFlag(Qt::FramelessWindowHint);
    m_behind->setStyleSheet(QStringLiteral("background: white;"));
    m_behind->setGeometry(0, 0, 600, 600);
    m_behind->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_behind.get()));
}

void TestScaledMask::cornersShowNoKeyColour_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("chooser") << "chooser";
    QTest::newRow("server window") << "server";
    QTest::newRow("client window") << "client";
}

void TestScaledMask::cornersShowNoKeyColour()
{
    QFETCH(QString, which);
    // Reflects the QT_SCALE_FACTOR that main set before the application was built.
    const qreal scale = qApp->devicePixelRatio();
    FakeChooser chooser(m_dir.path());
    FakeRunners runners;
    int plays = 0;
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("chooser")) {
        auto form = std::make_unique<TTorvane_Form>();
        QVERIFY(form->FormCreate());
        window = std::move(form);
    } else if (which == QLatin1String("server")) {
        window = std::make_unique<TTorvane_Server_Form>(chooser, runners.factory());
    } else {
        window = std::make_unique<TTorvane_Client_Form>(
            chooser, std::make_unique<CountingSound>(&plays), runners.factory());
    }
    window->move(kPlace);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Raises the window above the white backdrop, so the screenshot shows the window and not the
    // backdrop.
    window->raise();

    const QRect area(kPlace, window->size());
    // A scale such as 1.5 gives "corners-client-scale-1_5.png", with the dot replaced.
    const QString name =
        QStringLiteral("corners-%1-scale-%2.png")
            .arg(which, QString::number(scale).replace(QLatin1Char('.'), QLatin1Char('_')));
    // Drawn once the frame's left edge shows, half way down.
    QImage shot;
    QTRY_VERIFY(
        (shot = Screenshot::saveArea(window->screen(), area, name)).pixel(1, shot.height() / 2) !=
        qRgb(255, 255, 255));

    // The screenshot is in device pixels, so the square is scaled and rounded up. At 1.5, 34.5
    // becomes 35 and still covers the whole curve.
    const int side = qCeil(kCorner * scale);
    const int right = shot.width() - side;
    const int bottom = shot.height() - side;
    const QList<std::pair<const char *, QPoint>> corners = {
        {"top left", QPoint(0, 0)},
        {"top right", QPoint(right, 0)},
        {"bottom left", QPoint(0, bottom)},
        {"bottom right", QPoint(right, bottom)}};
    QStringList leaks;
    for (const auto &[corner, at] : corners) {
        const int count = keyColouredPixels(shot, QRect(at, QSize(side, side)));
        if (count > 0)
            leaks << QStringLiteral("%1: %2").arg(QLatin1String(corner)).arg(count);
    }
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QStringLiteral(", "))));
    // See-through and click-through outside the curve, solid inside it.
    const QRegion shape = window->mask();
    // The mask is in logical coordinates, so these points use the unscaled window size.
    for (const QPoint &outside :
         {QPoint(0, 0), QPoint(window->width() - 1, 0), QPoint(0, window->height() - 1),
          QPoint(window->width() - 1, window->height() - 1)})
        QVERIFY(!shape.contains(outside));
    QVERIFY(shape.contains(QPoint(10, window->height() / 2)));
    window->close();
}

int main(int argc, char *argv[])
{
    const QByteArray scale = qgetenv("TORVANE_TEST_SCALE");
    // The scale factor must be in the environment before QApplication is built. Without
    // TORVANE_TEST_SCALE, it defaults to 2.
    qputenv("QT_SCALE_FACTOR", scale.isEmpty() ? QByteArray("2") : scale);
    QApplication app(argc, argv);
    TestScaledMask test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledmask.moc"
