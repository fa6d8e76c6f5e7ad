// The rows of an uploaded spreadsheet (xlsx, xls) or CSV file, every cell as text, as the read-excel
// endpoint answers them.
#pragma once

#include "bounded_child/bounded_child.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SheetRead {
    // Every sheet name, in workbook order.
    QStringList sheets;
    // The chosen sheet's rows; empty cells keep their place, so every row is as wide as the widest.
    QList<QStringList> rows;
    // Why nothing could be read; empty on success.
    QString error;
};

// What the child process that reads an xls workbook may take: far longer and more than a fair workbook of
// the size the server accepts needs; its cells and text within their limits fit well inside the answer.
constexpr BoundedChild::Limits xlsReaderLimits()
{
    return {std::chrono::seconds(60), 1024LL * 1024 * 1024, 512LL * 1024 * 1024};
}

// The kind follows the file's first bytes, not its name; bytes of no kind under a workbook's name
// ("*.xls", "*.xlsx"), and text holding control characters, are refused. An empty `sheet` reads the first
// sheet. A CSV file is one sheet named after `documentName` without its suffix, decoded from the
// character set `encoding` ("utf-8" when empty).
SheetRead readSheetFile(const QString &file, const QString &sheet, const QString &encoding,
                        const QString &documentName, const BoundedChild::Limits &xlsLimits = xlsReaderLimits());
