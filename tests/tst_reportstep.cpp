/*
 * Checks ReportStep, which turns one set of output values into a table row, running statistics and
 * a grade colour for a server or client window. The helpers gradeColorFor, timeText and
 * SpeedStatistics are checked too. Each apply call gets the values, the window's current row count
 * and the row's time. It returns nothing for a dropped line, or an outcome holding the row texts,
 * the Mbit/s sample, the hint and average texts, the colour and whether to clear the table. The
 * row count also serves as the sample count for the average, and it forces a restart at 100001
 * rows but not at 100000. Speeds arrive in bit/s and are divided by 2^20, truncating, for display
 * and statistics.
 */
#include "gradecolor.h"
#include "reportline.h"
#include "reportstep.h"
#include "speedstatistics.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <limits>

// Registers ResultWindowKind as a metatype so it can be a QTest data column in rowPerWindow and
// resetRestoresCreationState.
Q_DECLARE_METATYPE(ResultWindowKind)

static_assert(RGB(0x12, 0x34, 0x56) == 0x563412, "red lives in the low byte");

namespace {

// One Mbit/s here is 1048576 bit/s, the divisor the step uses. So 94371840 bit/s shows as 90
// Mbit/s, and 11796480 bytes as 11 MB (11.25 truncated).
constexpr qint64 Mbit = 1048576;
// A fixed row time, so every accepted row starts with "09:05:03".
const QTime Morning(9, 5, 3);

// Builds TOutputValues in the order port, connection, transfer, speed. Usually only the speed
// varies; the defaults are a valid port and a transfer of 11 MB.
TOutputValues values(const QString &speed, const QString &transfer = QStringLiteral("11796480"),
                     const QString &port = QStringLiteral("5020"))
{
    return {port, QStringLiteral("192.168.0.3"), transfer, speed};
}

// Builds the expected hint: average, minimum and maximum in whole Mbit/s, on three CRLF-separated
// lines. hint(0, 10000, 0) is the text of statistics that hold no positive sample.
QString hint(qint64 average, qint64 min, qint64 max)
{
    return QStringLiteral("%1 Mbit/s \u00D8\r\n%2 Mbit/s min.\r\n%3 Mbit/s max.")
        .arg(average)
        .arg(min)
        .arg(max);
}

// Feeds whole Mbit/s speeds through the step as a window would, the list growing by one each.
QList<qint64> averagesOf(ReportStep &step, const QList<qint64> &bitsPerSecond)
{
    QList<qint64> averages;
    for (const qint64 bits : bitsPerSecond) {
        // The row count passed is the number of rows already added, so the nth call reports n - 1
        // rows, as a window that applies before it appends would.
        const auto outcome = step.apply(values(QString::number(bits)), averages.size(), Morning);
        // One dropped line empties the whole result, which then fails the comparison with any
        // expected list.
        if (!outcome)
            return {};
        averages << step.statistics().AverageSpeed();
    }
    return averages;
}

} // namespace

class TestReportStep : public QObject
{
    Q_OBJECT

private slots:
    void oneLine_data();
    void oneLine();
    void runningFigures_data();
    void runningFigures();
    void gradeColor_data();
    void gradeColor();
    void timeText_data();
    void timeText();
    void rowPerWindow_data();
    void rowPerWindow();
    void rowLimit_data();
    void rowLimit();
    void totalRange_data();
    void totalRange();
    void resetRestoresCreationState_data();
    void resetRestoresCreationState();
    void realToolOutput();
};

void TestReportStep::oneLine_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("transfer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("speedText");
    QTest::addColumn<QString>("transferText");
    QTest::addColumn<QString>("hint");

    const QString port = QStringLiteral("5020");
    const QString bytes = QStringLiteral("11796480");
    // The speed text is bits divided by 1048576, truncated, so anything below 1048576 bit/s shows
    // as 0 Mbit/s. Such a sample enters the average but leaves the minimum at its no-minimum value
    // 10000 and the maximum at 0.
    QTest::newRow("94371840 bit/s is 90 Mbit/s")
        << port << "94371840" << bytes << true << "90 Mbit/s"
        << "11 MB" << hint(90, 90, 90);
    QTest::newRow("1048575 bit/s is 0 Mbit/s, no minimum")
        << port << "1048575" << bytes << true << "0 Mbit/s"
        << "11 MB" << hint(0, 10000, 0);
    QTest::newRow("500000 bit/s is 0 Mbit/s, no minimum")
        << port << "500000" << bytes << true << "0 Mbit/s"
        << "11 MB" << hint(0, 10000, 0);
    QTest::newRow("1048576 bit/s is 1 Mbit/s") << port << "1048576" << bytes << true << "1 Mbit/s"
                                               << "11 MB" << hint(1, 1, 1);
    QTest::newRow("104857600 bit/s is 100 Mbit/s")
        << port << "104857600" << bytes << true << "100 Mbit/s"
        << "11 MB" << hint(100, 100, 100);
    QTest::newRow("2^31 bit/s is shown") << port << "2147483648" << bytes << true << "2048 Mbit/s"
                                         << "11 MB" << hint(2048, 2048, 2048);
    // 20480 is above the no-minimum value 10000 yet still becomes the minimum, so the first
    // positive sample is taken as the minimum rather than compared with 10000.
    QTest::newRow("10 GbE speed is its own minimum")
        << port << "21474836480" << bytes << true << "20480 Mbit/s"
        << "11 MB" << hint(20480, 20480, 20480);
    // 2^63 - 1 bit/s divided by 2^20 is 8796093022207.99, truncated to 8796093022207.
    QTest::newRow("largest 64-bit speed")
        << port << "9223372036854775807" << bytes << true << "8796093022207 Mbit/s"
        << "11 MB" << hint(8796093022207, 8796093022207, 8796093022207);
    // -2097152 bit/s is -2 Mbit/s. It is accepted and shown and lowers the average, but touches
    // neither minimum nor maximum.
    QTest::newRow("negative speed counts in the average only")
        << port << "-2097152" << bytes << true << "-2 Mbit/s"
        << "11 MB" << hint(-2, 10000, 0);
    // Dropping tests for the exact text "0". A port or speed of "00" passes, and such a speed then
    // reads as 0 Mbit/s.
    QTest::newRow("port 00 is not the text 0") << "00"
                                               << "94371840" << bytes << true << "90 Mbit/s"
                                               << "11 MB" << hint(90, 90, 90);
    QTest::newRow("speed 00 reads as 0 Mbit/s") << port << "00" << bytes << true << "0 Mbit/s"
                                                << "11 MB" << hint(0, 10000, 0);

    QTest::newRow("1048575 bytes are 0 MB") << port << "94371840"
                                            << "1048575" << true << "90 Mbit/s"
                                            << "0 MB" << hint(90, 90, 90);
    // 3000000000 / 1048576 is 2861.02, so the row shows 2861 MB. A byte count that does not parse
    // as a qint64 integer is shown exactly as printed, and the line is still accepted.
    QTest::newRow("3000000000 bytes are 2861 MB") << port << "94371840"
                                                  << "3000000000" << true << "90 Mbit/s"
                                                  << "2861 MB" << hint(90, 90, 90);
    QTest::newRow("bytes beyond 64 bits shown as printed")
        << port << "94371840"
        << "9223372036854775808" << true << "90 Mbit/s"
        << "9223372036854775808" << hint(90, 90, 90);
    QTest::newRow("bytes not a number shown as printed") << port << "94371840"
                                                         << "12.5e6" << true << "90 Mbit/s"
                                                         << "12.5e6" << hint(90, 90, 90);

    // Dropped rows carry empty expected texts, since oneLine returns before reading them.
    const QString none;
    QTest::newRow("speed 0 dropped") << port << "0" << bytes << false << none << none << none;
    QTest::newRow("port 0 dropped") << "0"
                                    << "94371840" << bytes << false << none << none << none;
    QTest::newRow("speed beyond 64 bits dropped")
        << port << "9223372036854775808" << bytes << false << none << none << none;
    QTest::newRow("speed with a fraction dropped")
        << port << "94371840.5" << bytes << false << none << none << none;
    QTest::newRow("speed in hexadecimal dropped")
        << port << "0x5A00000" << bytes << false << none << none << none;
    QTest::newRow("speed word dropped") << port << "fast" << bytes << false << none << none << none;
    QTest::newRow("empty speed dropped") << port << "" << bytes << false << none << none << none;
}

void TestReportStep::oneLine()
{
    QFETCH(QString, port);
    QFETCH(QString, speed);
    QFETCH(QString, transfer);
    QFETCH(bool, accepted);
    QFETCH(QString, speedText);
    QFETCH(QString, transferText);
    QFETCH(QString, hint);

    // A fresh server step for each row, so each line meets statistics in their creation state.
    ReportStep step(ResultWindowKind::server());
    const auto outcome = step.apply(values(speed, transfer, port), 0, Morning);

    // A dropped line must leave every figure as it was at creation: maximum and total 0, minimum
    // NoMinSpeed, and the kind's initial grade colour.
    QCOMPARE(outcome.has_value(), accepted);
    if (!accepted) {
        QCOMPARE(step.statistics().MaxSpeed(), 0);
        QCOMPARE(step.statistics().MinSpeed(), SpeedStatistics::NoMinSpeed);
        QCOMPARE(step.statistics().TotalSpeed(), 0);
        QCOMPARE(step.GradeColor(), ResultWindowKind::server().initialGradeColor);
        return;
    }
    // A server row is time, speed, transfer and connection. The sample is the integer behind the
    // speed text, and averageText is the hint's first line. Row 0 never asks to clear the table
    // before or after.
    QCOMPARE(outcome->row,
             QStringList({"09:05:03", speedText, transferText, QStringLiteral("192.168.0.3")}));
    QCOMPARE(outcome->speedText, speedText);
    QCOMPARE(QString::number(outcome->sample) + " Mbit/s", speedText);
    QCOMPARE(outcome->hint, hint);
    QCOMPARE(outcome->averageText, hint.section("\r\n", 0, 0));
    QCOMPARE(outcome->gradeColor, step.GradeColor());
    QVERIFY(!outcome->clearBefore);
    QVERIFY(!outcome->clearAfter);
}

void TestReportStep::runningFigures_data()
{
    QTest::addColumn<QList<qint64>>("bitsPerSecond");
    QTest::addColumn<QList<qint64>>("averages");
    QTest::addColumn<QString>("hint");

    // Averages are total Mbit/s over count, truncated: (90 + 95) / 2 = 92.5 gives 92, and in the
    // falling row 160 / 3 = 53.3 gives 53.
    QTest::newRow("90, 95, 100") << QList<qint64>{90 * Mbit, 95 * Mbit, 100 * Mbit}
                                 << QList<qint64>{90, 92, 95} << hint(95, 90, 100);
    QTest::newRow("19000 then 20000 keeps 19000 as minimum")
        << QList<qint64>{19000 * Mbit, 20000 * Mbit} << QList<qint64>{19000, 19500}
        << hint(19500, 19000, 20000);
    // 500000 bit/s is 0 Mbit/s. It halves the average of 100 to 50 but stays out of the minimum,
    // and a later positive speed becomes the minimum even at 12000.
    QTest::newRow("0 Mbit/s row counts in the average, not the minimum")
        << QList<qint64>{100 * Mbit, 500000} << QList<qint64>{100, 50} << hint(50, 100, 100);
    QTest::newRow("first speed above 0 after a 0 row becomes the minimum")
        << QList<qint64>{500000, 12000 * Mbit} << QList<qint64>{0, 6000}
        << hint(6000, 12000, 12000);
    QTest::newRow("minimum follows falling speeds")
        << QList<qint64>{100 * Mbit, 50 * Mbit, 10 * Mbit} << QList<qint64>{100, 75, 53}
        << hint(53, 10, 100);
    // The running total is -5 Mbit/s over two samples, and integer division truncates -2.5 toward
    // zero to -2.
    QTest::newRow("negative speed lowers the average, rounding toward zero")
        << QList<qint64>{10 * Mbit, -15 * Mbit} << QList<qint64>{10, -2} << hint(-2, 10, 10);
}

void TestReportStep::runningFigures()
{
    QFETCH(QList<qint64>, bitsPerSecond);
    QFETCH(QList<qint64>, averages);
    QFETCH(QString, hint);

    ReportStep step(ResultWindowKind::client());
    // averagesOf returns an empty list if any speed is dropped, so this comparison also proves
    // every speed was accepted.
    QCOMPARE(averagesOf(step, bitsPerSecond), averages);
    QCOMPARE(step.statistics().hintText(), hint);
}

void TestReportStep::gradeColor_data()
{
    QTest::addColumn<qint64>("speed");
    QTest::addColumn<ColorValue>("color");

    // From 0 to 50 Mbit/s, red stays 255 and green climbs as speed * 255 / 50. From 50 to 100,
    // green stays 255 and red falls as (100 - speed) * 255 / 50. Blue is 0 in every graded row.
    // Halves round to even: 5 gives 25.5, rounded to 26; 15 gives 76.5, rounded to 76; 25 gives
    // 127.5, rounded to 128.
    QTest::newRow("0 is red") << qint64(0) << RGB(255, 0, 0);
    QTest::newRow("5 rounds half up to even 26") << qint64(5) << RGB(255, 26, 0);
    QTest::newRow("10") << qint64(10) << RGB(255, 51, 0);
    QTest::newRow("15 rounds half down to even 76") << qint64(15) << RGB(255, 76, 0);
    QTest::newRow("25 gives 128") << qint64(25) << RGB(255, 128, 0);
    QTest::newRow("35 gives 178") << qint64(35) << RGB(255, 178, 0);
    QTest::newRow("45 gives 230") << qint64(45) << RGB(255, 230, 0);
    QTest::newRow("49 rounds up") << qint64(49) << RGB(255, 250, 0);
    QTest::newRow("50 is yellow") << qint64(50) << RGB(255, 255, 0);
    // 51 gives 49 * 5.1 = 249.9, rounded to 250, and 99 gives 5.1, rounded to 5.
    QTest::newRow("51") << qint64(51) << RGB(250, 255, 0);
    QTest::newRow("65") << qint64(65) << RGB(178, 255, 0);
    QTest::newRow("75") << qint64(75) << RGB(128, 255, 0);
    QTest::newRow("99") << qint64(99) << RGB(5, 255, 0);
    QTest::newRow("100 is green") << qint64(100) << RGB(0, 255, 0);
    // At or above 100 Mbit/s the colour is pure green, even for the largest qint64.
    QTest::newRow("20480 is green") << qint64(20480) << RGB(0, 255, 0);
    QTest::newRow("largest is green") << std::numeric_limits<qint64>::max() << RGB(0, 255, 0);
    // Every negative speed returns the previous colour passed in, here an arbitrary marker colour.
    const ColorValue previous = RGB(1, 2, 3);
    QTest::newRow("-1 keeps the previous grade") << qint64(-1) << previous;
    QTest::newRow("smallest keeps the previous grade")
        << std::numeric_limits<qint64>::min() << previous;
}

void TestReportStep::gradeColor()
{
    QFETCH(qint64, speed);
    QFETCH(ColorValue, color);

    QCOMPARE(gradeColorFor(speed, RGB(1, 2, 3)), color);
}

void TestReportStep::timeText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");

    // Times print as zero-padded 24-hour hh:mm:ss. Milliseconds are cut, not rounded, so
    // 23:59:59.999 stays 23:59:59.
    QTest::newRow("morning gets leading zeros") << QTime(9, 5, 3) << "09:05:03";
    QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00:00";
    QTest::newRow("afternoon in 24 hours") << QTime(13, 0, 0) << "13:00:00";
    QTest::newRow("last second of the day") << QTime(23, 59, 59, 999) << "23:59:59";
}

void TestReportStep::timeText()
{
    QFETCH(QTime, time);
    QFETCH(QString, text);

    QCOMPARE(::timeText(time), text);
}

void TestReportStep::rowPerWindow_data()
{
    QTest::addColumn<ResultWindowKind>("kind");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<ColorValue>("gradeBefore");

    // Server rows have four cells and start black. Client rows insert the buffer text before the
    // connection and start green; the server row shows no buffer text even though setBufferText
    // was called.
    QTest::newRow("server: time, speed, transfer, connection")
        << ResultWindowKind::server()
        << QStringList{"23:59:59", "90 Mbit/s", "11 MB", "192.168.0.3"} << RGB(0, 0, 0);
    QTest::newRow("client: buffer size before the connection")
        << ResultWindowKind::client()
        << QStringList{"23:59:59", "90 Mbit/s", "11 MB", "2 KB", "192.168.0.3"} << RGB(0, 255, 0);
}

void TestReportStep::rowPerWindow()
{
    QFETCH(ResultWindowKind, kind);
    QFETCH(QStringList, row);
    QFETCH(ColorValue, gradeBefore);

    ReportStep step(kind);
    step.setBufferText(QStringLiteral("2 KB"));
    QCOMPARE(step.GradeColor(), gradeBefore);
    // A negative speed is accepted but keeps the colour the window started with, exercising
    // gradeColorFor's previous-colour path through the step.
    const auto negative = step.apply(values(QStringLiteral("-5242880")), 0, QTime(23, 59, 59));
    QVERIFY(negative);
    QCOMPARE(negative->gradeColor, gradeBefore);

    // 90 Mbit/s grades as red (100 - 90) * 5.1 = 51 with full green, whichever colour the kind
    // started from.
    const auto outcome = step.apply(values(QStringLiteral("94371840")), 1, QTime(23, 59, 59));
    QVERIFY(outcome);
    QCOMPARE(outcome->row, row);
    QCOMPARE(outcome->gradeColor, RGB(51, 255, 0));
}

void TestReportStep::rowLimit_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<bool>("emptiedFirst");
    QTest::addColumn<QString>("hint");

    // The first apply adds 50 Mbit/s at row 0, and the second reports rowCount rows. At 100001 the
    // table is emptied first and the figures restart from the new row alone, giving 90, 90, 90.
    QTest::newRow("100001 rows: emptied, figures of the new row alone")
        << 100001 << true << hint(90, 90, 90);
    // At 100000 the rows are kept and the count used is rowCount + 1. The average is (50 + 90) /
    // 100001, truncated to 0, while minimum 50 and maximum 90 stand.
    QTest::newRow("100000 rows: kept, averaged over 100001") << 100000 << false << hint(0, 50, 90);
}

void TestReportStep::rowLimit()
{
    QFETCH(int, rowCount);
    QFETCH(bool, emptiedFirst);
    QFETCH(QString, hint);

    ReportStep step(ResultWindowKind::server());
    QVERIFY(step.apply(values(QString::number(50 * Mbit)), 0, Morning));
    const auto outcome = step.apply(values(QString::number(90 * Mbit)), rowCount, Morning);
    QVERIFY(outcome);

    QCOMPARE(outcome->clearBefore, emptiedFirst);
    QVERIFY(!outcome->clearAfter);
    QCOMPARE(outcome->hint, hint);
    QCOMPARE(outcome->averageText, hint.section("\r\n", 0, 0));
}

void TestReportStep::totalRange_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("speed");
    QTest::addColumn<bool>("kept");

    // addToTotal(speed, count) adds to the running total and returns whether the total was kept. A
    // total that stays strictly between -TotalLimit and TotalLimit is kept. Reaching either limit,
    // or a sum beyond 64 bits, restarts all figures and returns false.
    constexpr qint64 limit = SpeedStatistics::TotalLimit;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("one below the limit") << limit - 10 << qint64(9) << true;
    QTest::newRow("reaching the limit restarts") << limit - 10 << qint64(10) << false;
    QTest::newRow("beyond 64 bits restarts") << limit - 1 << max << false;
    QTest::newRow("one above the negative limit") << -(limit - 10) << qint64(-9) << true;
    QTest::newRow("reaching the negative limit restarts") << -(limit - 10) << qint64(-10) << false;
    QTest::newRow("below 64 bits restarts") << -(limit - 1) << min << false;
    // A single extreme speed on a zero total restarts as well. A sum that swings from just below
    // the limit back to 0 is kept.
    QTest::newRow("smallest speed alone restarts") << qint64(0) << min << false;
    QTest::newRow("largest speed alone restarts") << qint64(0) << max << false;
    QTest::newRow("back from near the limit") << limit - 1 << -(limit - 1) << true;
}

void TestReportStep::totalRange()
{
    QFETCH(qint64, start);
    QFETCH(qint64, speed);
    QFETCH(bool, kept);

    SpeedStatistics statistics;
    // addExtremes(7) sets a minimum that a kept total must leave alone, so only a restart can
    // clear it.
    statistics.addExtremes(7);
    QVERIFY(statistics.addToTotal(start, 1));
    // The second call passes count 2, so a kept total averages (start + speed) / 2.
    QCOMPARE(statistics.addToTotal(speed, 2), kept);

    if (kept) {
        QCOMPARE(statistics.TotalSpeed(), start + speed);
        QCOMPARE(statistics.AverageSpeed(), (start + speed) / 2);
        QCOMPARE(statistics.MinSpeed(), 7);
    } else {
        // After a restart the hint shows the empty state: average 0, no-minimum 10000, maximum 0.
        QCOMPARE(statistics.hintText(), hint(0, 10000, 0));
        QCOMPARE(statistics.TotalSpeed(), 0);
    }
}

void TestReportStep::resetRestoresCreationState_data()
{
    QTest::addColumn<ResultWindowKind>("kind");

    QTest::newRow("server") << ResultWindowKind::server();
    QTest::newRow("client") << ResultWindowKind::client();
}

void TestReportStep::resetRestoresCreationState()
{
    QFETCH(ResultWindowKind, kind);

    ReportStep step(kind);
    // 20 Mbit/s grades RGB(255, 102, 0), which differs from both the server's black and the
    // client's green start, so the reset has a colour to restore.
    QVERIFY(step.apply(values(QString::number(20 * Mbit)), 0, Morning));
    QVERIFY(step.GradeColor() != kind.initialGradeColor);
    step.reset();

    QCOMPARE(step.GradeColor(), kind.initialGradeColor);
    QCOMPARE(step.statistics().hintText(), hint(0, 10000, 0));
    QCOMPARE(step.statistics().TotalSpeed(), 0);
    // A speed above 10000 must again become the minimum after the reset.
    const auto outcome = step.apply(values(QString::number(15000 * Mbit)), 0, Morning);
    QVERIFY(outcome);
    // On the reset step, 15000 Mbit/s sets average, minimum and maximum alike.
    QCOMPARE(outcome->hint, hint(15000, 15000, 15000));
}

// Real lines of iperf 2.1.8 on loopback, including a run faster than 2^31 bit/s.
void TestReportStep::realToolOutput()
{
    QFile fixture(qEnvironmentVariable("TORVANE_TEST_FIXTURES") + "/iperf-2.1.8-loopback.txt");
    QVERIFY2(fixture.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(fixture.fileName()));
    // The file is split at line feeds. The server block starts at the first line matching the
    // long-running server command; report lines before it are the client's, and those after it the
    // server's.
    const QStringList lines = QString::fromUtf8(fixture.readAll()).split('\n');
    const qsizetype serverBlock =
        lines.indexOf(QRegularExpression("^\\$ iperf -s .*long-running.*"));
    // Requiring an index above 0 also fails when that command is the very first line, which would
    // leave no client part.
    QVERIFY(serverBlock > 0);

    ReportStep client(ResultWindowKind::client());
    ReportStep server(ResultWindowKind::server());
    QStringList clientSpeeds;
    QStringList serverRows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = ParseString(lines.at(i), ',');
        if (fields.size() < ReportFieldCount)
            continue;
        if (i < serverBlock) {
            // Each apply passes the count of rows already collected, as a window would, and every
            // real line must be accepted.
            const auto outcome = client.apply(readOutputValues(fields, ReportSide::Client, "5033"),
                                              clientSpeeds.size(), Morning);
            QVERIFY2(outcome, qPrintable(lines.at(i)));
            // outcome->row.at(2) is the transfer cell, so each entry reads as the speed followed
            // by the MB text.
            clientSpeeds << outcome->speedText + " " + outcome->row.at(2);
        } else {
            const auto outcome = server.apply(readOutputValues(fields, ReportSide::Server, "5033"),
                                              serverRows.size(), Morning);
            QVERIFY2(outcome, qPrintable(lines.at(i)));
            // mid(1) drops the time cell, leaving speed, transfer and the client's address.
            serverRows << outcome->row.mid(1).join(' ');
        }
    }

    // The third client run exceeds 2^31 bit/s and shows as 19365 Mbit/s.
    QCOMPARE(clientSpeeds,
             QStringList({"91 Mbit/s 11 MB", "30 Mbit/s 4 MB", "19365 Mbit/s 2446 MB"}));
    // The client average (91 + 30 + 19365) / 3 = 6495.3 truncates to 6495; the server's (91 + 30 +
    // 19522) / 3 = 6547.7 truncates to 6547.
    QCOMPARE(client.statistics().hintText(), hint(6495, 30, 19365));
    QCOMPARE(serverRows, QStringList({"91 Mbit/s 11 MB 127.0.0.1", "30 Mbit/s 4 MB 127.0.0.5",
                                      "19522 Mbit/s 2446 MB 127.0.0.1"}));
    QCOMPARE(server.statistics().hintText(), hint(6547, 30, 19522));
    // The last server speed is far above 100 Mbit/s, so the final grade is pure green.
    QCOMPARE(server.GradeColor(), RGB(0, 255, 0));
}

QTEST_GUILESS_MAIN(TestReportStep)
#include "tst_reportstep.moc"
