#include "app/utils/file_util.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

namespace {

struct Charset {
    const char *iconvName;
    const char *name; // as the server knows it
    bool utf;
    bool wide;
};

// Candidates in the order they are tried.
constexpr Charset charsets[] = {
    {"UTF-8", "utf-8", true, false},      {"GBK", "gbk", false, false},         {"EUC-JP", "euc-jp", false, false},
    {"SHIFT_JIS", "shift-jis", false, false}, {"UTF-16", "utf-16", true, true}, {"UTF-32", "utf-32", true, true},
    {"EUC-KR", "euc-kr", false, false},   {"ASCII", "us-ascii", false, false},  {"ISO-8859-1", "iso-8859-1", false, false},
};

// The bytes decoded from the character set, or none when they are not valid in it.
std::optional<QString> decode(const QByteArray &bytes, const char *charset)
{
    iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == iconv_t(-1))
        return std::nullopt;
    std::vector<char> out(size_t(bytes.size()) * 4 + 16);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *target = out.data();
    size_t outLeft = out.size();
    const bool failed = iconv(converter, &in, &inLeft, &target, &outLeft) == size_t(-1)
                        || iconv(converter, nullptr, nullptr, &target, &outLeft) == size_t(-1);
    iconv_close(converter);
    if (failed || inLeft != 0)
        return std::nullopt;
    return QString::fromUtf8(out.data(), qsizetype(out.size() - outLeft));
}

// Letter case is ignored: a user's "report.Xlsx" is the same spreadsheet as "report.xlsx".
bool extensionIn(const QStringList &list, const QString &extension)
{
    return !extension.isEmpty() && list.contains(extension, Qt::CaseInsensitive);
}

bool pathExtensionIn(const QStringList &list, const QString &path, const QString &extensionName)
{
    return extensionIn(list, extensionName.isEmpty() ? FileUtil::fileExtensionName(path) : extensionName);
}

} // namespace

const QStringList &FileUtil::suffix_word()
{
    static const QStringList list = {"doc", "docx", "DOC", "DOCX"};
    return list;
}

const QStringList &FileUtil::suffix_pdf()
{
    static const QStringList list = {"pdf", "PDF"};
    return list;
}

const QStringList &FileUtil::suffix_excel()
{
    static const QStringList list = {"xls", "xlsx", "XLS", "XLSX"};
    return list;
}

const QStringList &FileUtil::suffix_ppt()
{
    static const QStringList list = {"ppt",  "pptx", "ppsx", "pptm", "potx", "potm", "pot",  "ppsm", "ppam", "ppa",
                                     "PPT",  "PPTX", "PPSX", "PPTM", "POTX", "POTM", "POT",  "PPSM", "PPAM", "PPA"};
    return list;
}

const QStringList &FileUtil::suffix_txt()
{
    static const QStringList list = {"txt", "TXT"};
    return list;
}

const QStringList &FileUtil::suffix_csv()
{
    static const QStringList list = {"csv", "CSV"};
    return list;
}

const QStringList &FileUtil::docExtensions()
{
    static const QStringList list =
        suffix_word() + suffix_pdf() + suffix_excel() + suffix_ppt() + suffix_txt() + suffix_csv();
    return list;
}

QString FileUtil::fileExtensionName(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1) : QString();
}

bool FileUtil::isExcel(const QString &path, const QString &extensionName)
{
    return pathExtensionIn(suffix_excel(), path, extensionName);
}

bool FileUtil::isCsv(const QString &path, const QString &extensionName)
{
    return pathExtensionIn(suffix_csv(), path, extensionName);
}

bool FileUtil::isTxt(const QString &path, const QString &extensionName)
{
    return pathExtensionIn(suffix_txt(), path, extensionName);
}

bool FileUtil::isPdf(const QString &path, const QString &extensionName)
{
    return pathExtensionIn(suffix_pdf(), path, extensionName);
}

bool FileUtil::isWord(const QString &extension)
{
    return extensionIn(suffix_word(), extension);
}

bool FileUtil::isPpt(const QString &extension)
{
    return extensionIn(suffix_ppt(), extension);
}

FileDocType FileUtil::docType(const QString &extension)
{
    const std::pair<const QStringList &, FileDocType> kinds[] = {
        {suffix_word(), FileDocType::word}, {suffix_pdf(), FileDocType::pdf}, {suffix_ppt(), FileDocType::ppt},
        {suffix_excel(), FileDocType::excel}, {suffix_txt(), FileDocType::txt}, {suffix_csv(), FileDocType::csv}};
    for (const auto &[list, kind] : kinds) {
        if (extensionIn(list, extension))
            return kind;
    }
    return FileDocType::other;
}

bool FileUtil::isDoc(const QString &path)
{
    return extensionIn(docExtensions(), fileExtensionName(path));
}

bool FileUtil::isNotDoc(const QString &path)
{
    return !isDoc(path);
}

QString FileUtil::fileEncodingName(const QByteArray &bytes)
{
    // Four-byte marks first: the UTF-32 little-endian mark begins like the UTF-16 one.
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return QStringLiteral("utf-32");
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("utf-8");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("utf-16");
    // Without a mark, UTF-16 and UTF-32 text always holds zero bytes (every ASCII character has them),
    // while nearly any even-length text of another set decodes as UTF-16 without error.
    const bool zeroBytes = bytes.contains('\0');
    for (const Charset &charset : charsets) {
        if (charset.wide && !zeroBytes)
            continue;
        const std::optional<QString> text = decode(bytes, charset.iconvName);
        if (text && (charset.utf || !text->contains(QChar::ReplacementCharacter)))
            return QLatin1String(charset.name);
    }
    return {};
}

namespace {

// The line (from 1) where a quote that is never closed opens, 0 when every quote closes. A quote opens a
// field only as its first character; inside, a doubled quote is one quote and a single one closes it.
qsizetype unclosedQuoteLine(const QString &text)
{
    qsizetype line = 1;
    qsizetype openedOn = 0;
    bool quoted = false;
    bool fieldStart = true;
    const qsizetype size = text.size();
    const auto lineBreakAt = [&](qsizetype &at) {
        const QChar c = text.at(at);
        if (c != u'\r' && c != u'\n')
            return false;
        if (c == u'\r' && at + 1 < size && text.at(at + 1) == u'\n')
            ++at;
        ++line;
        return true;
    };
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = text.at(at);
        if (quoted) {
            if (c == u'"' && at + 1 < size && text.at(at + 1) == u'"')
                ++at;
            else if (c == u'"')
                quoted = false;
            else
                lineBreakAt(at);
        } else if (c == u'"' && fieldStart) {
            quoted = true;
            openedOn = line;
            fieldStart = false;
        } else {
            fieldStart = c == u',' || lineBreakAt(at);
        }
    }
    return quoted ? openedOn : 0;
}

} // namespace

FileUtil::DataFileCheck FileUtil::checkDataFile(const QByteArray &bytes, const QString &name, FileDocType kind)
{
    DataFileCheck check;
    check.encoding = fileEncodingName(bytes);
    // The import takes the kind from the first bytes: a workbook's name on other bytes is read as nothing.
    const bool workbookBytes = bytes.startsWith("PK\x03\x04") || bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"));
    if (workbookBytes)
        return check;
    if (kind == FileDocType::excel || fileExtensionName(name).startsWith(QLatin1String("xls"), Qt::CaseInsensitive)) {
        check.refusalKey = QStringLiteral("hint_doc_upload_not_workbook");
        return check;
    }
    // A CSV is read in the character set it is announced in; bytes of none, or holding control characters
    // other than tabs and line ends, are no text the import takes.
    const auto isCharset = [&check](const Charset &charset) { return check.encoding == QLatin1String(charset.name); };
    const Charset *charset = std::find_if(std::begin(charsets), std::end(charsets), isCharset);
    std::optional<QString> text = charset == std::end(charsets) ? std::nullopt : decode(bytes, charset->iconvName);
    const auto control = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; };
    if (!text || std::any_of(text->cbegin(), text->cend(), control)) {
        check.refusalKey = QStringLiteral("hint_doc_upload_not_text");
        return check;
    }
    // Read on, an open quote would merge every later line into one row.
    check.line = unclosedQuoteLine(*text);
    if (check.line > 0)
        check.refusalKey = QStringLiteral("hint_doc_upload_open_quote");
    return check;
}

bool FileUtil::checkFileExtension(const QString &name, const QString &suffix)
{
    return name.endsWith(suffix, Qt::CaseInsensitive);
}
