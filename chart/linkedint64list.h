#pragma once

#include <QVector>
#include <QtGlobal>

#include <functional>
#include <memory>

/// \brief One element of a TLinkedList.
struct TLinkedListNode
{
    qint64 Value = 0;
    std::unique_ptr<TLinkedListNode> Next;
};

/// \brief Singly linked list of signed 64-bit samples, used as a small FIFO by the chart series.
///
/// Positions count from 0 at the head. Out-of-range positions (negative, or beyond the end) are
/// refused silently: GetValue and Pop answer -1 there, which is also a storable value, so callers
/// that must tell the two apart check Count first.
class TLinkedList
{
public:
    TLinkedList() = default;
    ~TLinkedList();
    TLinkedList(const TLinkedList &) = delete;
    TLinkedList &operator=(const TLinkedList &) = delete;

    /// Fired after every successful insertion (Insert, Add, Push), never on removal.
    std::function<void(TLinkedList &)> OnInsert;

    void Insert(int Index, qint64 Value);
    void Add(qint64 Value) { Insert(m_count, Value); }
    void Push(qint64 Value) { Add(Value); }
    qint64 Pop();
    void Delete(int Index);
    qint64 GetValue(int Index) const;
    int Count() const;
    void Clear();

    /// The values from head to tail in one walk (indexed reads walk the chain each time).
    QVector<qint64> toVector() const;

private:
    TLinkedListNode *GetNode(int Index) const;
    std::unique_ptr<TLinkedListNode> &linkTo(int Index);

    std::unique_ptr<TLinkedListNode> Head;
    int m_count = 0;
};
