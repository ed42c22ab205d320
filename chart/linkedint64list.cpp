/*
 * Keeps signed 64-bit values in a chain of uniquely owned nodes. Insert and Delete both find the
 * owning pointer for a position through linkTo, splice there and keep m_count in step. Pop
 * combines GetValue and Delete on the head, and toVector reads the whole chain in one walk.
 */
#include "linkedint64list.h"

TLinkedList::~TLinkedList()
{
    // Unlinking one node at a time keeps a long chain from being destroyed recursively.
    Clear();
}

void TLinkedList::Insert(int Index, qint64 Value)
{
    // An Index equal to m_count is allowed: it appends, as Add does.
    if (Index < 0 || Index > m_count)
        return;
    std::unique_ptr<TLinkedListNode> &link = linkTo(Index);
    auto node = std::make_unique<TLinkedListNode>();
    node->Value = Value;
    // The new node first takes over what followed the position, then the link takes the node, so
    // nothing is freed in between.
    node->Next = std::move(link);
    link = std::move(node);
    ++m_count;
    if (OnInsert)
        OnInsert(*this);
}

qint64 TLinkedList::Pop()
{
    // On an empty list GetValue gives -1 and Delete refuses, so Pop answers -1 and changes
    // nothing.
    const qint64 value = GetValue(0);
    Delete(0);
    return value;
}

void TLinkedList::Delete(int Index)
{
    if (Index < 0 || Index >= m_count)
        return;
    std::unique_ptr<TLinkedListNode> &link = linkTo(Index);
    link = std::move(link->Next);
    --m_count;
}

qint64 TLinkedList::GetValue(int Index) const
{
    const TLinkedListNode *node = Index < m_count ? GetNode(Index) : nullptr;
    return node ? node->Value : -1;
}

int TLinkedList::Count() const
{
    int count = 0;
    // Counts by walking the chain, not from m_count.
    for (const TLinkedListNode *node = Head.get(); node; node = node->Next.get())
        ++count;
    return count;
}

void TLinkedList::Clear()
{
    // Each step moves the next node into Head, which frees only the old head node.
    while (Head)
        Head = std::move(Head->Next);
    m_count = 0;
}

QVector<qint64> TLinkedList::toVector() const
{
    QVector<qint64> values;
    values.reserve(m_count);
    for (const TLinkedListNode *node = Head.get(); node; node = node->Next.get())
        values.append(node->Value);
    return values;
}

TLinkedListNode *TLinkedList::GetNode(int Index) const
{
    if (Index < 0 || Index > m_count)
        return nullptr;
    TLinkedListNode *node = Head.get();
    for (int i = 0; i < Index && node; ++i)
        node = node->Next.get();
    return node;
}

// Only reached with Index in 0 .. m_count, so for any Index above 0, GetNode(Index - 1) is an
// existing node.
std::unique_ptr<TLinkedListNode> &TLinkedList::linkTo(int Index)
{
    // The owning pointer that holds position Index: Head, or the Next of the node before it.
    return Index == 0 ? Head : GetNode(Index - 1)->Next;
}
