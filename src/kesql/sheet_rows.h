// The rows of a sheet, each a list of texts, kept as one block of UTF-8 text with the place where each cell
// and each row ends. A sheet of many short cells then costs about the size of its text, where a string object
// per cell would cost many times that. Copies share the block until one of them is changed.
#pragma once

#include "containers/position_iterator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <initializer_list>

class SheetRows {
public:
    SheetRows();
    SheetRows(const QList<QStringList> &rows);
    SheetRows(std::initializer_list<QStringList> rows);

    qsizetype size() const { return d->rowEnds.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    // The row's texts; value() answers an empty row outside the sheet.
    QStringList at(qsizetype row) const;
    QStringList operator[](qsizetype row) const { return at(row); }
    QStringList value(qsizetype row) const { return row >= 0 && row < size() ? at(row) : QStringList(); }
    QStringList first() const { return at(0); }
    QStringList last() const { return at(size() - 1); }
    qsizetype cellCount(qsizetype row) const { return cellBegin(row + 1) - cellBegin(row); }
    // The text under a column; a short row reads as empty text where it has no cell.
    QString cell(qsizetype row, qsizetype column) const;
    // Whether one of the row's cells holds the text, compared exactly as QString::contains does.
    bool rowContains(qsizetype row, const QString &text) const;

    void append(const QStringList &row);
    // For readers that take a row cell by cell: the cell's text as UTF-8, then the end of its row.
    void appendCell(QByteArrayView utf8);
    void endRow();
    void reserve(qsizetype bytes, qsizetype cells, qsizetype rows);
    // Gives back what a reserve or the growth of the lists left unused.
    void squeeze();

    QList<QStringList> toList() const;
    // Whether both read the very same block, not a copy of it.
    bool isSharedWith(const SheetRows &other) const { return d == other.d; }
    // The same rows, whatever the history of their blocks.
    friend bool operator==(const SheetRows &a, const SheetRows &b);
    friend bool operator==(const SheetRows &a, const QList<QStringList> &b) { return a == SheetRows(b); }

    using const_iterator = PositionIterator<SheetRows>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    // The cells of row r are [cellBegin(r), cellBegin(r + 1)); the bytes of cell c are [byteBegin(c),
    // byteBegin(c + 1)).
    qsizetype cellBegin(qsizetype row) const { return row == 0 ? 0 : d->rowEnds.at(row - 1); }
    qsizetype byteBegin(qsizetype cell) const { return cell == 0 ? 0 : d->cellEnds.at(cell - 1); }
    QByteArrayView cellBytes(qsizetype cell) const
    {
        return QByteArrayView(d->text.constData() + byteBegin(cell), byteBegin(cell + 1) - byteBegin(cell));
    }

    struct Data : QSharedData {
        QByteArray text;
        // 32 bits each: a sheet is read whole into memory, far below 4 GB of text.
        QList<quint32> cellEnds;
        QList<quint32> rowEnds;
    };
    QSharedDataPointer<Data> d;
};
