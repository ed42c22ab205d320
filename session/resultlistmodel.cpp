/*
 * Keeps a table of text rows as one UTF-8 byte buffer plus one end offset per cell, oldest row
 * first. insertTopRow appends a row's cells at the back, and text() maps a view row back to its
 * stored place. applyReport pairs an insertion with the clears a report outcome asks for. Captions
 * are kept apart from the rows and outlive clear().
 */
#include "resultlistmodel.h"

#include "reportoutcome.h"

ResultListModel::ResultListModel(int columnCount, QObject *parent)
    : QAbstractTableModel(parent), m_columnCount(columnCount)
{
    Q_ASSERT(columnCount > 0);
    // Sized up front so that setHeaderData can assign to any valid section.
    m_captions.resize(columnCount);
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    // Every row adds exactly m_columnCount offsets, so 12 ends over 4 columns make 3 rows.
    return parent.isValid() ? 0 : int(m_textEnds.size() / m_columnCount);
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    return text(index.row(), index.column());
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columnCount)
        return m_captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ResultListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                    int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        section < 0 || section >= m_columnCount)
        return false;
    m_captions[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void ResultListModel::insertTopRow(const QStringList &texts)
{
    beginInsertRows(QModelIndex(), 0, 0);
    for (int column = 0; column < m_columnCount; ++column) {
        // A missing text still pushes an end equal to the previous one, which reads back as an
        // empty cell.
        if (column < texts.size())
            m_utf8 += texts.at(column).toUtf8();
        m_textEnds.push_back(m_utf8.size());
    }
    endInsertRows();
}

void ResultListModel::clear()
{
    beginResetModel();
    m_utf8.clear();
    m_textEnds.clear();
    endResetModel();
}

QStringList ResultListModel::rowTexts(int row) const
{
    QStringList texts;
    texts.reserve(m_columnCount);
    for (int column = 0; column < m_columnCount; ++column)
        texts << text(row, column);
    return texts;
}

QString ResultListModel::text(int row, int column) const
{
    Q_ASSERT(row >= 0 && row < rowCount() && column >= 0 && column < m_columnCount);
    // Row 0 is the newest, stored last.
    const size_t stored = size_t(rowCount() - 1 - row) * m_columnCount + column;
    // Each text starts where the one before it ends; only the very first starts at offset 0.
    const qsizetype begin = stored == 0 ? 0 : m_textEnds[stored - 1];
    return QString::fromUtf8(m_utf8.constData() + begin, m_textEnds[stored] - begin);
}

void ResultListModel::applyReport(const ReportOutcome &outcome)
{
    // With clearBefore the new row becomes the only one; with clearAfter the list ends up empty,
    // the new row included.
    if (outcome.clearBefore)
        clear();
    insertTopRow(outcome.row);
    if (outcome.clearAfter)
        clear();
}
