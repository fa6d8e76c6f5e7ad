// Decides whether a text is a web address (as opposed to a local path).
#pragma once

#include <QString>

class UrlCheck {
public:
    // An optional http/https/ftp/ftps scheme with "://", a host ending in 2 to 6 letters, an optional port of 1 to
    // 5 digits and an optional path. An absolute Windows path is never a web address.
    static bool isWebAddress(const QString &text);
};
