/*
 * Checks TLinkedList, a list of qint64 values with indexed access, through Add, Push, Insert,
 * Delete, Pop, Clear and the OnInsert callback. Out-of-range reads and Pop on an empty list return
 * -1, which is also a value the list can store, so only Count tells the two apart. The edits are
 * table-driven: each row fills a list, applies one operation, and compares the result through both
 * GetValue and toVector.
 */
#include "linkedint64list.h"

#include <QtTest>

using Values = QVector<qint64>;

namespace {

// Builds the starting list with Add only, so the rows test the one operation applied afterwards.
void fill(TLinkedList &list, const Values &values)
{
    for (qint64 value : values)
        list.Add(value);
}

// Read through GetValue and Count, the list's own indexed interface.
Values contents(const TLinkedList &list)
{
    Values values;
    for (int i = 0; i < list.Count(); ++i)
        values.append(list.GetValue(i));
    return values;
}

} // namespace

class TestLinkedList : public QObject
{
    Q_OBJECT

private slots:
    void emptyList();
    void edit_data();
    void edit();
    void popIsFirstInFirstOut();
    void minusOneIsStorable();
    void onInsertFiresOnlyForInsertions();
    void longChainIsReleased();
};

void TestLinkedList::emptyList()
{
    TLinkedList list;
    int inserts = 0;
    // The counter must stay at 0, because none of the calls below on an empty list inserts
    // anything.
    list.OnInsert = [&](TLinkedList &) { ++inserts; };
    QCOMPARE(list.Count(), 0);
    QCOMPARE(list.GetValue(0), qint64(-1));
    QCOMPARE(list.Pop(), qint64(-1));
    // Delete on an empty list and Clear on an empty list must both do nothing.
    list.Delete(0);
    list.Clear();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(inserts, 0);
}

void TestLinkedList::edit_data()
{
    QTest::addColumn<Values>("initial");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<Values>("expected");

    // Each row inserts 7 into {10, 20, 30}. Indexes 0 to 3 are accepted, and 3 appends; 4 and -1
    // leave the list unchanged.
    const Values three = {10, 20, 30};
    QTest::newRow("insert at count appends") << three << "insert" << 3 << Values{10, 20, 30, 7};
    QTest::newRow("insert beyond count refused") << three << "insert" << 4 << three;
    QTest::newRow("insert negative refused") << three << "insert" << -1 << three;
    QTest::newRow("insert at 0 goes first") << three << "insert" << 0 << Values{7, 10, 20, 30};
    QTest::newRow("insert in the middle") << three << "insert" << 2 << Values{10, 20, 7, 30};
    QTest::newRow("insert into empty") << Values{} << "insert" << 0 << Values{7};
    QTest::newRow("insert 1 into empty refused") << Values{} << "insert" << 1 << Values{};
    // Add and Push ignore the index column and always append.
    QTest::newRow("add appends") << three << "add" << 0 << Values{10, 20, 30, 7};
    QTest::newRow("push appends") << three << "push" << 0 << Values{10, 20, 30, 7};
    // Delete accepts only indexes 0 to Count-1, so 3 and -1 change nothing.
    QTest::newRow("delete at count ignored") << three << "delete" << 3 << three;
    QTest::newRow("delete negative ignored") << three << "delete" << -1 << three;
    QTest::newRow("delete last") << three << "delete" << 2 << Values{10, 20};
    QTest::newRow("delete first") << three << "delete" << 0 << Values{20, 30};
    QTest::newRow("delete middle") << three << "delete" << 1 << Values{10, 30};
    QTest::newRow("delete only") << Values{5} << "delete" << 0 << Values{};
    QTest::newRow("clear") << three << "clear" << 0 << Values{};
}

void TestLinkedList::edit()
{
    QFETCH(Values, initial);
    QFETCH(QString, operation);
    QFETCH(int, index);
    QFETCH(Values, expected);

    TLinkedList list;
    fill(list, initial);
    if (operation == "insert")
        list.Insert(index, 7);
    else if (operation == "add")
        list.Add(7);
    else if (operation == "push")
        list.Push(7);
    else if (operation == "delete")
        list.Delete(index);
    else
        list.Clear();

    QCOMPARE(contents(list), expected);
    // Both read paths must agree with the expected values.
    QCOMPARE(list.toVector(), expected);
    // Reading one past the end gives -1.
    QCOMPARE(list.GetValue(list.Count()), qint64(-1));
    // The list stays usable at both ends after the edit.
    list.Add(99);
    // On {10, 20}, for example, this gives {98, 10, 20, 99}, whose first and last values are
    // checked next.
    list.Insert(0, 98);
    QCOMPARE(list.GetValue(0), qint64(98));
    QCOMPARE(list.GetValue(list.Count() - 1), qint64(99));
}

void TestLinkedList::popIsFirstInFirstOut()
{
    TLinkedList list;
    // Push appends and Pop takes from the front, so pushing 1, 2, 3 pops as 1, 2, 3, and then -1
    // once the list is empty.
    list.Push(1);
    list.Push(2);
    list.Push(3);
    QCOMPARE(list.Pop(), qint64(1));
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.GetValue(0), qint64(2));
    QCOMPARE(list.Pop(), qint64(2));
    QCOMPARE(list.Pop(), qint64(3));
    QCOMPARE(list.Pop(), qint64(-1));
    QCOMPARE(list.Count(), 0);
}

void TestLinkedList::minusOneIsStorable()
{
    TLinkedList list;
    // -1 and the extreme qint64 values are stored and read back unchanged.
    fill(list, {-1, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()});
    QCOMPARE(list.GetValue(0), qint64(-1));
    QCOMPARE(list.GetValue(1), std::numeric_limits<qint64>::min());
    QCOMPARE(list.GetValue(2), std::numeric_limits<qint64>::max());
    // Indexes 3 and -1 return -1, the same as the stored value at index 0, so Count is the only
    // way to tell the cases apart.
    QCOMPARE(list.GetValue(3), qint64(-1));
    QCOMPARE(list.GetValue(-1), qint64(-1));
    QCOMPARE(list.Count(), 3);
}

void TestLinkedList::onInsertFiresOnlyForInsertions()
{
    TLinkedList list;
    QVector<int> countsSeen;
    // The callback receives the list itself and runs after the value is in, so it sees counts of
    // 1, 2, 3 and 4.
    list.OnInsert = [&](TLinkedList &sender) {
        QCOMPARE(&sender, &list);
        countsSeen.append(sender.Count());
    };
    list.Insert(0, 1);
    list.Add(2);
    list.Push(3);
    list.Insert(1, 4);
    // Insert at 9 on a four-element list and insert at -1 are both refused, and neither fires the
    // callback.
    list.Insert(9, 5);
    list.Insert(-1, 6);
    QCOMPARE(countsSeen, (QVector<int>{1, 2, 3, 4}));

    // Delete, Pop and Clear must not fire OnInsert.
    list.Delete(0);
    list.Pop();
    list.Clear();
    QCOMPARE(countsSeen.size(), 4);
}

void TestLinkedList::longChainIsReleased()
{
    // Releasing node by node: a recursive release of this chain would overflow the stack.
    TLinkedList list;
    // Inserting i at the front a million times leaves 999999 first. The list is released when it
    // goes out of scope at the end of the test.
    for (int i = 0; i < 1000000; ++i)
        list.Insert(0, i);
    QCOMPARE(list.GetValue(0), qint64(999999));
    QCOMPARE(list.Count(), 1000000);
}

QTEST_GUILESS_MAIN(TestLinkedList)
#include "tst_linkedlist.moc"
