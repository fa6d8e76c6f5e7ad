/*
 * Rejects a text that starts with a drive letter, then matches the rest against an anchored
 * address pattern; localhost fails because it has no dot.
 */
#include "ostrel/url_check.h"

#include <QRegularExpression>

bool UrlCheck::isWebAddress(const QString &text)
{
    static const QRegularExpression windowsPath(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    static const QRegularExpression address(
        QStringLiteral(R"(^(?:(?:https?|ftps?)://)?(?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,6}(?::\d{1,5})?(?:[/?#]\S*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (windowsPath.match(text).hasMatch())
        return false;
    return address.match(text).hasMatch();
}
