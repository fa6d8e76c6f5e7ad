// Keeps a connection's password out of texts that reach a reply or a log, on both ends of the SQL bridge.
#pragma once

#include <QString>
#include <QUrl>

// text with every occurrence of password, plain or percent-encoded (as it stands in a DSN), made "***".
inline QString redactPassword(QString text, const QString &password)
{
    if (password.isEmpty())
        return text;
    text.replace(password, QStringLiteral("***"));
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(password));
    if (encoded != password)
        text.replace(encoded, QStringLiteral("***"));
    return text;
}
