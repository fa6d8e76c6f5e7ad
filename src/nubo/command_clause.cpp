#include "nubo/command_clause.h"

namespace nubo {

const QByteArray &NuboConst::defNewlineBinary()
{
    static const QByteArray bytes("\r\n", 2);
    return bytes;
}

const QByteArray &NuboConst::emptyBytes()
{
    static const QByteArray bytes;
    return bytes;
}

CommandClause CommandClause::withText(const QString &text)
{
    CommandClause clause;
    clause.text = text;
    // Every text the printers read is GBK; the codec falls back to UTF-8 only for other charsets.
    clause.charset = QStringLiteral("GBK");
    clause.type = ClauseType::text;
    return clause;
}

CommandClause CommandClause::withBinary(const QByteArray &bytes)
{
    CommandClause clause;
    clause.binary = bytes;
    clause.type = ClauseType::binary;
    return clause;
}

CommandClause CommandClause::withNewline()
{
    CommandClause clause;
    clause.binary = NuboConst::defNewlineBinary();
    clause.type = ClauseType::newline;
    return clause;
}

CommandClause CommandClause::withNone()
{
    return {};
}

} // namespace nubo
