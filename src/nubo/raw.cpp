/*
 * Wraps ready bytes and their newline flag as an argument whose clause passes them on as binary.
 */
#include "nubo/raw.h"

namespace nubo {

Raw Raw::binary(const QByteArray &bytes, bool newline)
{
    return Raw(RawMode::binary, bytes, newline);
}

CommandClause Raw::clause() const
{
    if (m_mode == RawMode::binary)
        return CommandClause::withBinary(m_bytes);
    return CommandClause::withBinary(NuboConst::emptyBytes());
}

} // namespace nubo
