// Files reopened through security-scoped bookmarks. Bookmarks exist only where the platform requires
// them; here every stored bookmark is empty, so these are inert.
#pragma once

#include <QString>

class MacosFileUtil {
public:
    // The bookmark text of a picked file: always empty here.
    static QString bookmark(const QString &path);
    // The text of the file behind a bookmark; empty when it does not resolve (always, here).
    static QString readTemplate(const QString &bookmark);
    static void deleteTemplate(const QString &bookmark);
    // Writes the text to the file behind the bookmark and gives the bookmark back; no bookmark resolves
    // here, so nothing is written.
    static QString writeTemplate(const QString &bookmark, const QString &text);
};
