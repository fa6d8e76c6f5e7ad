#include "api_server/sheet_reader.h"

#include "bounded_child/bounded_child.h"

#include <QDataStream>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <freexl.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <optional>

namespace {

// A sheet's cells are all held in memory, and answered as JSON, so one far-away cell must not blow up its
// blank rectangle: each cell costs some 100 bytes on its way out, text aside.
constexpr qsizetype kMaxCells = 2'000'000;
// The characters of every cell together, counted at each cell: one long shared string named by a million
// cells is a million copies in the answer.
constexpr qint64 kMaxTextChars = 32LL * 1024 * 1024;
// A part of an xlsx package is inflated whole into memory, and read as text twice its size; a few kilobytes
// can claim gigabytes. A sheet of the most cells takes well under this.
constexpr qint64 kMaxPartBytes = 64LL * 1024 * 1024;

// Rows as wide as the widest, and no empty rows after the last one that holds something; none when that
// rectangle is too large to hold.
std::optional<QList<QStringList>> squared(QList<QStringList> rows)
{
    while (!rows.isEmpty()
           && std::all_of(rows.constLast().cbegin(), rows.constLast().cend(), [](const QString &cell) { return cell.isEmpty(); }))
        rows.removeLast();
    qsizetype width = 0;
    for (const QStringList &row : std::as_const(rows))
        width = std::max(width, row.size());
    if (width > 0 && rows.size() > kMaxCells / width)
        return std::nullopt;
    for (QStringList &row : rows) {
        while (row.size() < width)
            row.append(QString());
    }
    return rows;
}

SheetRead failed(const QString &why)
{
    SheetRead read;
    read.error = why;
    return read;
}

QString tooMuchText()
{
    return QStringLiteral("holds more than %1 million characters of text").arg(kMaxTextChars / (1024 * 1024));
}

QString tooManyCells()
{
    return QStringLiteral("is too large: it declares or reaches more than %1 cells").arg(kMaxCells);
}

SheetRead sheetOf(QStringList sheets, QList<QStringList> rows)
{
    std::optional<QList<QStringList>> cells = squared(std::move(rows));
    if (!cells)
        return failed(QStringLiteral("the sheet is too large"));
    SheetRead read;
    read.sheets = std::move(sheets);
    read.rows = std::move(*cells);
    return read;
}

// The index of the sheet to read, or -1 when no sheet has that name.
qsizetype sheetIndex(const QStringList &sheets, const QString &sheet)
{
    if (sheet.isEmpty())
        return sheets.isEmpty() ? -1 : 0;
    return sheets.indexOf(sheet);
}

// A number as a spreadsheet shows it in the general format: no trailing zeros, at most 15 digits.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

// A day count of the workbook's calendar as a date; 1900 counts the phantom 29 February 1900.
QString serialDate(double serial, bool from1904)
{
    const qint64 days = qint64(std::floor(serial));
    if (from1904)
        return QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    const QDate base = days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}


// Text in a named character set; none when the set is unknown or the bytes are not in it.
std::optional<QString> decodeText(const QByteArray &bytes, const QString &encoding)
{
    // UTF-8 is decoded in place: converting it through a buffer sized for the worst case of any character
    // set would take four times the file for nothing.
    if (encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
        || encoding.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes);
        return decoder.hasError() ? std::nullopt : std::optional(std::move(text));
    }
    const iconv_t converter = iconv_open("UTF-8", encoding.toLatin1().constData());
    if (converter == iconv_t(-1))
        return std::nullopt;
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *outAt = out.data();
    size_t outLeft = size_t(out.size());
    const bool whole = iconv(converter, &in, &inLeft, &outAt, &outLeft) != size_t(-1) && inLeft == 0
                       && iconv(converter, nullptr, nullptr, &outAt, &outLeft) != size_t(-1);
    iconv_close(converter);
    if (!whole)
        return std::nullopt;
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

// Records of RFC 4180 text: commas between fields, CRLF, LF or CR between records, quoted fields holding
// commas, doubled quotes and line breaks. A quote that is never closed refuses the file: reading on would
// merge every later line into one record.
struct CsvRecords {
    QList<QStringList> records;
    qsizetype unclosedQuoteLine = 0; // the line (from 1) where the unclosed quote opens, 0 when none
    bool tooManyCells = false; // the records so far, as wide as the widest, hold more than kMaxCells
};

CsvRecords csvRecords(const QString &text)
{
    CsvRecords read;
    QStringList record;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    qsizetype line = 1;
    qsizetype quoteLine = 0;
    qsizetype width = 1;
    const qsizetype size = text.size();
    const auto lineBreakAt = [&](qsizetype &at) {
        const QChar c = text.at(at);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
        if (c == QLatin1Char('\r') && at + 1 < size && text.at(at + 1) == QLatin1Char('\n'))
            ++at;
        ++line;
        return true;
    };
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = text.at(at);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (at + 1 < size && text.at(at + 1) == QLatin1Char('"')) {
                    field.append(c);
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                const qsizetype from = at;
                if (lineBreakAt(at))
                    field.append(text.mid(from, at - from + 1));
                else
                    field.append(c);
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == QLatin1Char(',')) {
            record.append(field);
            field.clear();
            wasQuoted = false;
        } else if (lineBreakAt(at)) {
            record.append(field);
            // Each line is a row as wide as the widest: a file of line feeds is millions of rows.
            width = std::max(width, record.size());
            if (read.records.size() + 1 > kMaxCells / width) {
                read.tooManyCells = true;
                return read;
            }
            read.records.append(record);
            record.clear();
            field.clear();
            wasQuoted = false;
        } else {
            field.append(c);
        }
    }
    if (quoted) {
        read.unclosedQuoteLine = quoteLine;
        return read;
    }
    if (!field.isEmpty() || !record.isEmpty() || wasQuoted) {
        record.append(field);
        read.records.append(record);
    }
    return read;
}

SheetRead readCsv(const QByteArray &bytes, const QString &encoding, const QString &sheetName, const QString &sheet)
{
    const QString charset = encoding.isEmpty() ? QStringLiteral("utf-8") : encoding;
    std::optional<QString> text = decodeText(bytes, charset);
    if (!text)
        return failed(QStringLiteral("the file is not in %1").arg(charset));
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    // Text has no control characters but tabs and line ends; a file with others holds binary bytes.
    const auto binary = std::find_if(text->cbegin(), text->cend(), [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
    });
    if (binary != text->cend())
        return failed(QStringLiteral("the file is no sheet: it holds bytes that are not text"));
    if (sheetIndex({sheetName}, sheet) < 0)
        return failed(QStringLiteral("no sheet named %1").arg(sheet));
    CsvRecords csv = csvRecords(*text);
    text.reset();
    if (csv.tooManyCells)
        return failed(QStringLiteral("the sheet %1 %2").arg(sheetName, tooManyCells()));
    if (csv.unclosedQuoteLine > 0)
        return failed(QStringLiteral("the quote opened on line %1 is never closed").arg(csv.unclosedQuoteLine));
    return sheetOf({sheetName}, std::move(csv.records));
}


// A part of the package, inflated. A part that inflates beyond the limit is refused before it is read,
// by its declared size, or while it is read when the declaration lies.
struct ZipPart {
    std::optional<QByteArray> bytes;
    bool tooLarge = false;
};

ZipPart zipEntry(QuaZip &zip, const QString &name)
{
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFileInfo64 info;
    if (zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(kMaxPartBytes))
        return {std::nullopt, true};
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    std::array<char, 64 * 1024> chunk;
    for (qint64 got; (got = entry.read(chunk.data(), chunk.size())) > 0;) {
        if (bytes.size() + got > kMaxPartBytes)
            return {std::nullopt, true};
        bytes.append(chunk.data(), got);
    }
    entry.close();
    return entry.getZipError() == UNZ_OK ? ZipPart{std::move(bytes)} : ZipPart{};
}

QString tooLargePart(const QString &name)
{
    return QStringLiteral("the sheet is too large: %1 inflates to more than %2 MB").arg(name).arg(kMaxPartBytes >> 20);
}

// The text of the element the reader stands on, its runs joined; phonetic guides are not part of it.
QString richText(QXmlStreamReader &xml)
{
    QString text;
    const QString end = xml.name().toString();
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh") || xml.name() == QLatin1String("phoneticPr")) {
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
            if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0 && xml.name() == end)
                break;
            --depth;
        }
    }
    return text;
}

// The shared strings, or none when they claim or hold more entries than a sheet can have cells, or more text
// than a sheet may hold (`tooMuch`).
std::optional<QStringList> sharedStrings(const QByteArray &bytes, bool *tooMuch)
{
    QStringList strings;
    qint64 chars = 0;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("sst")) {
            for (const char *declared : {"count", "uniqueCount"}) {
                if (xml.attributes().value(QLatin1String(declared)).toLongLong() > kMaxCells)
                    return std::nullopt;
            }
        } else if (xml.name() == QLatin1String("si")) {
            if (strings.size() >= kMaxCells)
                return std::nullopt;
            strings.append(richText(xml));
            chars += strings.constLast().size();
            if (chars > kMaxTextChars) {
                *tooMuch = true;
                return std::nullopt;
            }
        }
    }
    return strings;
}

// Whether a number format shows a date: days or years outside quoted text and [colour] sections.
bool isDateFormat(QString code)
{
    static const QRegularExpression literals(QStringLiteral(R"("[^"]*"|\[[^\]]*\]|\\.)"));
    code.remove(literals);
    return code.contains(QLatin1Char('y'), Qt::CaseInsensitive) || code.contains(QLatin1Char('d'), Qt::CaseInsensitive);
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// For each cell style (the "s" of a cell), whether it shows a date.
QList<bool> dateStyles(const QByteArray &bytes)
{
    QHash<int, bool> customDates;
    QList<bool> styles;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
            customDates.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                               isDateFormat(xml.attributes().value(QLatin1String("formatCode")).toString()));
        } else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            styles.append(customDates.contains(id) ? customDates.value(id) : isBuiltInDateFormat(id));
        }
    }
    return styles;
}

// A sheet has at most 16384 columns, "A" to "XFD".
constexpr int kColumns = 16384;

// "BC12" as the zero-based column 54; -1 when the reference has no letters, kColumns when its letters name
// a column past the last (the count stops there, so it cannot overflow).
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype at = 0;
    for (; at < reference.size() && column <= kColumns; ++at) {
        const char16_t letter = reference.at(at).toUpper().unicode();
        if (letter < u'A' || letter > u'Z')
            break;
        column = column * 26 + (letter - u'A' + 1);
    }
    if (at == 0)
        return -1;
    return column > kColumns ? kColumns : column - 1;
}

struct Workbook {
    QStringList names;
    QStringList parts; // the sheet's part inside the package, same order
    bool from1904 = false;
};

Workbook workbookOf(QuaZip &zip)
{
    Workbook book;
    QHash<QString, QString> targets;
    if (const auto rels = zipEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels")).bytes) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
            }
        }
    }
    const auto workbook = zipEntry(zip, QStringLiteral("xl/workbook.xml")).bytes;
    if (!workbook)
        return book;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto date1904 = attributes.value(QLatin1String("date1904"));
            book.from1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            QString relation;
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                    relation = attribute.value().toString();
            }
            book.names.append(attributes.value(QLatin1String("name")).toString());
            book.parts.append(targets.value(relation));
        }
    }
    return book;
}

struct CellContext {
    const QStringList &shared;
    const QList<bool> &dateStyles;
    bool from1904;
};

// The cell the reader stands on (<c>) as text.
QString cellText(QXmlStreamReader &xml, const CellContext &context)
{
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    const int style = xml.attributes().value(QLatin1String("s")).toInt();
    QString value;
    QString inlineText;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v"))
            value = xml.readElementText();
        else if (xml.name() == QLatin1String("is"))
            inlineText = richText(xml);
        else
            xml.skipCurrentElement();
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < context.shared.size() ? context.shared.at(index) : QString();
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("b"))
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("d"))
        return value.left(10);
    if (type == QLatin1String("str") || type == QLatin1String("e") || value.isEmpty())
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    if (style >= 0 && style < context.dateStyles.size() && context.dateStyles.at(style))
        return serialDate(number, context.from1904);
    return numberText(number);
}

// The cells "A1:C20" spans; none when the reference is not a range.
std::optional<qint64> declaredCells(QStringView range)
{
    const qsizetype colon = range.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const auto rowOf = [](QStringView reference) {
        qsizetype at = 0;
        while (at < reference.size() && reference.at(at).isLetter())
            ++at;
        return reference.mid(at).toLongLong();
    };
    const QStringView first = range.left(colon);
    const QStringView last = range.mid(colon + 1);
    const qint64 rows = rowOf(last) - rowOf(first) + 1;
    const qint64 columns = qint64(columnOf(last)) - columnOf(first) + 1;
    if (rows <= 0 || columns <= 0)
        return std::nullopt;
    // Either side alone past the limit says enough, and keeps the product within range.
    return rows > kMaxCells || columns > kMaxCells ? kMaxCells + 1 : rows * columns;
}

// The rows of a sheet part; none, with why, when a cell lies past the last column or the sheet declares or
// reaches more cells than kMaxCells.
std::optional<QList<QStringList>> xlsxRows(const QByteArray &bytes, const CellContext &context, QString *why)
{
    const auto tooLarge = [why] {
        *why = tooManyCells();
        return std::nullopt;
    };
    QList<QStringList> rows;
    qsizetype width = 0;
    qint64 chars = 0;
    // The blank rectangle a far cell would open is counted before it is made.
    const auto fits = [&](qsizetype rowCount, qsizetype columnCount) {
        return rowCount <= kMaxCells && columnCount <= kMaxCells
               && qint64(rowCount) * std::max<qsizetype>(1, columnCount) <= kMaxCells;
    };
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("dimension")) {
            const auto cells = declaredCells(xml.attributes().value(QLatin1String("ref")));
            if (cells && *cells > kMaxCells)
                return tooLarge();
            continue;
        }
        if (xml.name() != QLatin1String("row"))
            continue;
        bool numbered = false;
        const qint64 rowNumber = xml.attributes().value(QLatin1String("r")).toLongLong(&numbered);
        const qint64 rowIndex = numbered && rowNumber > 0 ? rowNumber - 1 : rows.size();
        if (!fits(rowIndex + 1, width))
            return tooLarge();
        while (rows.size() <= rowIndex)
            rows.append(QStringList());
        QStringList &row = rows[rowIndex];
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("c")) {
                xml.skipCurrentElement();
                continue;
            }
            const int column = columnOf(xml.attributes().value(QLatin1String("r")));
            if (column >= kColumns) {
                *why = QStringLiteral("names a cell past its last column, XFD");
                return std::nullopt;
            }
            const qsizetype columnIndex = column >= 0 ? column : row.size();
            width = std::max(width, columnIndex + 1);
            if (!fits(rows.size(), width))
                return tooLarge();
            const QString text = cellText(xml, context);
            chars += text.size();
            if (chars > kMaxTextChars) {
                *why = tooMuchText();
                return std::nullopt;
            }
            while (row.size() <= columnIndex)
                row.append(QString());
            row[columnIndex] = text;
        }
    }
    return rows;
}

SheetRead readXlsx(const QString &file, const QString &sheet)
{
    QuaZip zip(file);
    if (!zip.open(QuaZip::mdUnzip))
        return failed(QStringLiteral("the workbook cannot be opened"));
    const Workbook book = workbookOf(zip);
    const qsizetype index = sheetIndex(book.names, sheet);
    if (book.names.isEmpty())
        return failed(QStringLiteral("the workbook lists no sheet"));
    if (index < 0)
        return failed(QStringLiteral("no sheet named %1").arg(sheet));
    const ZipPart part = zipEntry(zip, book.parts.at(index));
    if (part.tooLarge)
        return failed(tooLargePart(book.names.at(index)));
    if (!part.bytes)
        return failed(QStringLiteral("the sheet %1 is missing from the workbook").arg(book.names.at(index)));
    const QString sharedName = QStringLiteral("xl/sharedStrings.xml");
    const ZipPart sharedPart = zipEntry(zip, sharedName);
    if (sharedPart.tooLarge)
        return failed(tooLargePart(sharedName));
    bool tooMuch = false;
    const std::optional<QStringList> shared = sharedStrings(sharedPart.bytes.value_or(QByteArray()), &tooMuch);
    if (!shared && tooMuch)
        return failed(QStringLiteral("the sheet is too large: its shared strings %1").arg(tooMuchText()));
    if (!shared)
        return failed(QStringLiteral("the sheet is too large: its shared strings claim more than %1 entries").arg(kMaxCells));
    const ZipPart stylesPart = zipEntry(zip, QStringLiteral("xl/styles.xml"));
    const QList<bool> styles = dateStyles(stylesPart.bytes.value_or(QByteArray()));
    QString why;
    std::optional<QList<QStringList>> rows = xlsxRows(*part.bytes, CellContext{*shared, styles, book.from1904}, &why);
    if (!rows)
        return failed(QStringLiteral("the sheet %1 %2").arg(book.names.at(index), why));
    return sheetOf(book.names, std::move(*rows));
}


SheetRead readXls(const QString &file, const QString &sheet)
{
    const void *opened = nullptr;
    if (freexl_open(QFile::encodeName(file).constData(), &opened) != FREEXL_OK) {
        freexl_close(opened);
        return failed(QStringLiteral("the workbook cannot be opened"));
    }
    // The library answers an allocation it could not make with success and no workbook.
    if (!opened)
        throw std::bad_alloc();
    const std::unique_ptr<const void, int (*)(const void *)> handle(opened, freexl_close);
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return failed(QStringLiteral("the workbook is protected by a password"));
    unsigned int count = 0;
    freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &count);
    QStringList sheets;
    for (unsigned short at = 0; at < count; ++at) {
        const char *name = nullptr;
        freexl_get_worksheet_name(handle.get(), at, &name);
        sheets.append(QString::fromUtf8(name ? name : ""));
    }
    const qsizetype index = sheetIndex(sheets, sheet);
    if (index < 0)
        return failed(sheets.isEmpty() ? QStringLiteral("the workbook lists no sheet")
                                            : QStringLiteral("no sheet named %1").arg(sheet));
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle.get(), (unsigned short)index) != FREEXL_OK
        || freexl_worksheet_dimensions(handle.get(), &rowCount, &columnCount) != FREEXL_OK)
        return failed(QStringLiteral("the sheet %1 cannot be read").arg(sheets.at(index)));
    if (qint64(rowCount) * columnCount > kMaxCells)
        return failed(QStringLiteral("the sheet is too large: it declares %1 x %2 cells, more than %3")
                          .arg(rowCount).arg(columnCount).arg(kMaxCells));
    QList<QStringList> rows;
    qint64 chars = 0;
    for (unsigned int r = 0; r < rowCount; ++r) {
        if (chars > kMaxTextChars)
            return failed(QStringLiteral("the sheet %1 %2").arg(sheets.at(index), tooMuchText()));
        QStringList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle.get(), r, c, &cell) != FREEXL_OK) {
                row.append(QString());
                continue;
            }
            switch (cell.type) {
            case FREEXL_CELL_INT:
                row.append(QString::number(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                row.append(numberText(cell.value.double_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                row.append(QString::fromUtf8(cell.value.text_value).left(10));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                row.append(QString::fromUtf8(cell.value.text_value));
                break;
            default:
                row.append(QString());
            }
            chars += row.constLast().size();
        }
        rows.append(row);
    }
    return sheetOf(sheets, rows);
}

// freexl believes what a workbook says about itself, and a damaged one can corrupt its heap and end the
// process. So it reads in a child process: a crash or a hang there is a refused file, not a dead server.
SheetRead readXlsApart(const QString &file, const QString &sheet, const BoundedChild::Limits &limits)
{
    const BoundedChild::Result child = BoundedChild::run(limits, [&](BoundedChild::Answer &answer) {
        const SheetRead read = readXls(file, sheet);
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << read.sheets << read.rows << read.error;
        answer.write(bytes);
    });
    switch (child.end) {
    case BoundedChild::End::Answered:
        break;
    case BoundedChild::End::TimedOut:
        return failed(QStringLiteral("the workbook takes more than %1 s to read")
                          .arg(std::chrono::duration_cast<std::chrono::seconds>(limits.time).count()));
    case BoundedChild::End::AnswerTooLarge:
        return failed(QStringLiteral("the workbook's cells take more than %1 MB").arg(limits.answerBytes >> 20));
    case BoundedChild::End::OutOfMemory:
        return failed(QStringLiteral("the workbook needs more than %1 MB of memory to read").arg(limits.memoryBytes >> 20));
    case BoundedChild::End::Failed:
        return failed(QStringLiteral("the workbook is damaged and cannot be read"));
    }
    SheetRead read;
    QDataStream stream(child.answer);
    stream >> read.sheets >> read.rows >> read.error;
    if (stream.status() != QDataStream::Ok)
        return failed(QStringLiteral("the workbook cannot be read"));
    return read;
}

} // namespace

SheetRead readSheetFile(const QString &file, const QString &sheet, const QString &encoding,
                        const QString &documentName, const BoundedChild::Limits &xlsLimits)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("the file cannot be read"));
    const QByteArray head = source.peek(8);
    if (head.startsWith("PK\x03\x04")) {
        source.close();
        return readXlsx(file, sheet);
    }
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) {
        source.close();
        return readXlsApart(file, sheet, xlsLimits);
    }
    const QFileInfo named(documentName);
    if (named.suffix().startsWith(QLatin1String("xls"), Qt::CaseInsensitive))
        return failed(QStringLiteral("%1 is no workbook: its bytes are neither xlsx nor xls").arg(named.fileName()));
    return readCsv(source.readAll(), encoding, named.completeBaseName(), sheet);
}
