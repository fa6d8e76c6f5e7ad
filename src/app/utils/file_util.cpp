#include "app/utils/file_util.h"

namespace {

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
