// Template files shared with the file system: their names.
#pragma once

#include <QString>

class ShareUtil {
public:
    static constexpr const char *templateSuffix = ".tqz";

    // The template file name for a title: the title made safe as one file name in its folder (no path
    // separators, control characters or characters file systems refuse, no leading or trailing dots or
    // spaces, bounded length; "template" when nothing is left), followed by ".tqz".
    static QString db_template_fileName(const QString &title);
};
