// The rows of an uploaded spreadsheet (xlsx, xls) or CSV file, every cell as text, as the read-excel
// endpoint answers them.
#pragma once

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

// The kind follows the file's first bytes, not its name; bytes of no kind under a workbook's name
// ("*.xls", "*.xlsx"), and text holding control characters, are refused. An empty `sheet` reads the first
// sheet. A CSV file is one sheet named after `documentName` without its suffix, decoded from the
// character set `encoding` ("utf-8" when empty).
SheetRead readSheetFile(const QString &file, const QString &sheet, const QString &encoding,
                        const QString &documentName);
