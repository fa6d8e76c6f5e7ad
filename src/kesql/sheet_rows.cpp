/*
 * Packs rows of texts into one UTF-8 buffer and two lists of running ends: cellEnds counts bytes,
 * rowEnds counts cells. A row is written with appendCell for each cell and closed by endRow; until
 * then its cells belong to no row. Reads turn a row into a range of cells and a cell into a range
 * of bytes. The rows {"ab", "c"} and {"d"} give the text "abcd", cellEnds 2, 3, 4 and rowEnds 2,
 * 3.
 */
#include "kesql/sheet_rows.h"

#include <limits>
#include <stdexcept>

SheetRows::SheetRows() : d(new Data) {}

SheetRows::SheetRows(const QList<QStringList> &rows) : SheetRows()
{
    for (const QStringList &row : rows)
        append(row);
}

SheetRows::SheetRows(std::initializer_list<QStringList> rows) : SheetRows()
{
    for (const QStringList &row : rows)
        append(row);
}

QStringList SheetRows::at(qsizetype row) const
{
    // Q_ASSERT is gone in release builds, so the caller must keep the row in range; value() is the
    // form that checks.
    Q_ASSERT(row >= 0 && row < size());
    QStringList texts;
    const qsizetype end = cellBegin(row + 1);
    texts.reserve(end - cellBegin(row));
    for (qsizetype cell = cellBegin(row); cell < end; ++cell)
        texts.append(QString::fromUtf8(cellBytes(cell)));
    return texts;
}

QString SheetRows::cell(qsizetype row, qsizetype column) const
{
    // The row is tested before cellCount(row), which reads rowEnds at that row.
    if (row < 0 || row >= size() || column < 0 || column >= cellCount(row))
        return {};
    return QString::fromUtf8(cellBytes(cellBegin(row) + column));
}

bool SheetRows::rowContains(qsizetype row, const QString &text) const
{
    // UTF-8 keeps the order of code points and no character's bytes start inside another's, so one text holds
    // another exactly when its bytes hold the other's bytes.
    const QByteArray needle = text.toUtf8();
    const qsizetype end = cellBegin(row + 1);
    for (qsizetype cell = cellBegin(row); cell < end; ++cell) {
        if (cellBytes(cell).indexOf(needle) >= 0)
            return true;
    }
    return false;
}

void SheetRows::append(const QStringList &row)
{
    for (const QString &text : row)
        appendCell(text.toUtf8());
    endRow();
}

void SheetRows::appendCell(QByteArrayView utf8)
{
    // Summed in 64 bits so that it cannot wrap, and checked before both appends, so a refused cell
    // adds nothing.
    if (quint64(d->text.size()) + quint64(utf8.size()) > std::numeric_limits<quint32>::max())
        throw std::length_error("a sheet of more than 4 GB of text");
    d->text.append(utf8);
    d->cellEnds.append(quint32(d->text.size()));
}

void SheetRows::endRow()
{
    // With no cell since the last call this repeats the previous end, which is how an empty row is
    // stored.
    d->rowEnds.append(quint32(d->cellEnds.size()));
}

void SheetRows::reserve(qsizetype bytes, qsizetype cells, qsizetype rows)
{
    d->text.reserve(bytes);
    d->cellEnds.reserve(cells);
    d->rowEnds.reserve(rows);
}

void SheetRows::squeeze()
{
    d->text.squeeze();
    d->cellEnds.squeeze();
    d->rowEnds.squeeze();
}

QList<QStringList> SheetRows::toList() const
{
    QList<QStringList> rows;
    rows.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        rows.append(at(row));
    return rows;
}

bool operator==(const SheetRows &a, const SheetRows &b)
{
    // A shared block answers at once. Otherwise the ends count too: {"ab"} and {"a", "b"} have the
    // same text.
    return a.d == b.d
           || (a.d->text == b.d->text && a.d->cellEnds == b.d->cellEnds && a.d->rowEnds == b.d->rowEnds);
}
