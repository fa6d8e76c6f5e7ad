// A ready-made byte string pushed into a command set as one argument.
#pragma once

#include "nubo/easy_arg.h"

namespace nubo {

enum class RawMode { binary, text };

class Raw : public EasyArg {
public:
    static Raw binary(const QByteArray &bytes, bool newline = true);

    CommandClause clause() const override;
    bool newline() const override { return m_newline; }
    RawMode mode() const { return m_mode; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    Raw(RawMode mode, const QByteArray &bytes, bool newline) : m_mode(mode), m_bytes(bytes), m_newline(newline) {}

    RawMode m_mode;
    QByteArray m_bytes;
    bool m_newline;
};

} // namespace nubo
