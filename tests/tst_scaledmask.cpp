#include "screenshot.h"
#include "torvaneform.h"

#include <QtTest>

/*!
 * The shape mask on a screen scaled by two: all four rounded corners see-through, as at scale 1.
 */
class TestScaledMask : public QObject
{
    Q_OBJECT

private slots:
    void allFourCornersSeeThrough();
};

void TestScaledMask::allFourCornersSeeThrough()
{
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    QWidget behind;
    behind.setWindowFlag(Qt::FramelessWindowHint);
    behind.setStyleSheet(QStringLiteral("background: white;"));
    behind.setGeometry(0, 0, 400, 360);
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));

    TTorvane_Form form;
    QVERIFY(form.FormCreate());
    form.move(30, 30);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.raise();
    Screenshot::saveArea(form.screen(), QRect(0, 0, 400, 360), QStringLiteral("scaled-mask.png"));

    const QRegion shape = form.mask();
    for (const QPoint &corner : {QPoint(0, 0), QPoint(325, 0), QPoint(0, 290), QPoint(325, 290)})
        QVERIFY2(!shape.contains(corner),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(shape.contains(QPoint(163, 60)));
    QVERIFY(shape.contains(QPoint(10, 145)));
    QVERIFY(shape.boundingRect().right() <= 325);
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestScaledMask test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledmask.moc"
