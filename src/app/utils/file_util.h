// File helpers of the data documents: the kind of a file by its extension.
#pragma once

#include "app/bean/file_doc_type.h"

#include <QString>
#include <QStringList>

class FileUtil {
public:
    // Extensions of each kind; a file's extension matches them whatever its letter case.
    static const QStringList &suffix_word();
    static const QStringList &suffix_pdf();
    static const QStringList &suffix_excel();
    static const QStringList &suffix_ppt();
    static const QStringList &suffix_txt();
    static const QStringList &suffix_csv();
    // Every document extension: word, pdf, excel, ppt, txt, csv.
    static const QStringList &docExtensions();

    // The last suffix of the file name without its dot; empty when there is none.
    static QString fileExtensionName(const QString &path);

    // The given extension, or the path's own when none is given, is of that kind.
    static bool isExcel(const QString &path, const QString &extensionName = {});
    static bool isCsv(const QString &path, const QString &extensionName = {});
    static bool isTxt(const QString &path, const QString &extensionName = {});
    static bool isPdf(const QString &path, const QString &extensionName = {});
    static bool isWord(const QString &extension);
    static bool isPpt(const QString &extension);

    // The first kind holding the extension, tested as word, pdf, ppt, excel, txt, csv; other when none does.
    static FileDocType docType(const QString &extension);
    static bool isDoc(const QString &path);
    static bool isNotDoc(const QString &path);
};
