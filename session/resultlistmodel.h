#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>

#include <vector>

struct ReportOutcome;

/*!
 * \brief The rows of a result list, newest at row 0, stored compactly.
 *
 * Rows only ever go in on top or all go at once, so every text is appended to one UTF-8 buffer
 * and the rows are read back to front: inserting, reading and clearing cost O(1) per row at any
 * size, and a row of 100,000 takes a few dozen bytes.
 */
class ResultListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ResultListModel(int columnCount, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    /// Column captions, set by the windows (display or edit role, horizontal only).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    /// Inserts a row at the top; missing texts are empty, texts beyond the columns are dropped.
    void insertTopRow(const QStringList &texts);
    void clear();
    /// The texts of \a row, left to right.
    QStringList rowTexts(int row) const;
    QString text(int row, int column) const;

    /// The list's part of an accepted report line: the row on top, and the emptying it asks for.
    void applyReport(const ReportOutcome &outcome);

private:
    int m_columnCount;
    QStringList m_captions;
    // Column texts of all rows, oldest row first, back to back.
    QByteArray m_utf8;
    // End offset in m_utf8 of each text, in the same order.
    std::vector<qsizetype> m_textEnds;
};
