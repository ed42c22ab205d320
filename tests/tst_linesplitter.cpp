/*
 * Checks LineSplitter, which is fed raw byte chunks and returns the complete lines found so far.
 * Each of LF, CR and CR LF ends a line, and empty lines are kept. An unterminated tail is held
 * back until finish returns it, or until reset drops it together with any pending CR.
 */
#include "linesplitter.h"

#include <QTest>

class TestLineSplitter : public QObject
{
    Q_OBJECT

private slots:
    void splitsChunks_data();
    void splitsChunks();
    void resetDropsUnfinishedLine();
};

void TestLineSplitter::splitsChunks_data()
{
    // For each row, the chunks are fed in order. "lines" is everything feed returns, concatenated,
    // and "rest" is what finish returns afterwards.
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rest");

    QTest::newRow("LF, CR and CR LF")
        << QByteArrayList{"a\nb\rc\r\nd\n"} << QStringList{"a", "b", "c", "d"} << QStringList{};
    QTest::newRow("empty lines kept")
        << QByteArrayList{"a\n\n\r\n\rb\n"} << QStringList{"a", "", "", "", "b"} << QStringList{};
    // LF followed by CR counts as two line ends, with an empty line between them; only CR followed
    // by LF counts as one.
    QTest::newRow("LF CR is two line ends")
        << QByteArrayList{"a\n\rb\n"} << QStringList{"a", "", "b"} << QStringList{};
    // A CR at the end of a chunk must be matched with an LF at the start of the next one, so "a\r"
    // then "\nb" gives no empty line.
    QTest::newRow("CR LF split between chunks")
        << QByteArrayList{"a\r", "\nb\r", "\n"} << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("CR then a line of its own")
        << QByteArrayList{"a\r", "b\n"} << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("line across chunks")
        << QByteArrayList{"par", "ti", "al\n"} << QStringList{"partial"} << QStringList{};
    QTest::newRow("unterminated last line")
        << QByteArrayList{"a\nlast"} << QStringList{"a"} << QStringList{"last"};
    // The UTF-8 bytes for ü are split across two chunks and must still decode as one character.
    // The bytes therefore cannot be decoded chunk by chunk.
    QTest::newRow("multi-byte character cut by a chunk") << QByteArrayList{"Gr\xc3", "\xbc\xc3\x9f"
                                                                                     "e\n"}
                                                         << QStringList{"Grüße"} << QStringList{};
}

void TestLineSplitter::splitsChunks()
{
    QFETCH(QByteArrayList, chunks);
    LineSplitter splitter;
    QStringList lines;
    for (const QByteArray &chunk : chunks)
        lines += splitter.feed(chunk);
    QTEST(lines, "lines");
    QTEST(splitter.finish(), "rest");
    // finish also empties the held tail, so a second call returns nothing.
    QCOMPARE(splitter.finish(), QStringList{});
}

void TestLineSplitter::resetDropsUnfinishedLine()
{
    LineSplitter splitter;
    // After reset, the held "hal" is gone, so the following "f\n" gives "f" alone.
    QCOMPARE(splitter.feed("a\nhal"), QStringList{"a"});
    splitter.reset();
    QCOMPARE(splitter.feed("f\n"), QStringList{"f"});
    // A CR before the reset must not swallow the next run's first LF.
    QCOMPARE(splitter.feed("x\r"), QStringList{"x"});
    splitter.reset();
    // The CR remembered from "x\r" was dropped by reset, so this LF ends an empty line of its own.
    QCOMPARE(splitter.feed("\ny\n"), (QStringList{"", "y"}));
}

QTEST_GUILESS_MAIN(TestLineSplitter)
#include "tst_linesplitter.moc"
