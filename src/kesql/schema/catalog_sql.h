// Quoting of names that enter catalogue SQL text, by each vendor's rule.
#pragma once

#include <QString>

namespace catalog_sql {

// 'text' with every single quote doubled.
inline QString stringLiteral(const QString &text)
{
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

// An identifier enclosed in open/close with every close character inside doubled.
inline QString quoted(const QString &name, QChar open, QChar close)
{
    QString inner = name;
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

// "schema.table" split at its first dot, each part quoted; a name without a dot is one identifier.
inline QString qualifiedName(const QString &name, QChar open, QChar close)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return quoted(name, open, close);
    return quoted(name.left(dot), open, close) + u'.' + quoted(name.mid(dot + 1), open, close);
}

} // namespace catalog_sql
