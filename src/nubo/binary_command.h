// One byte command: header bytes followed by value bytes (each the low eight bits of an integer).
#pragma once

#include "nubo/command_clause.h"

#include <initializer_list>

namespace nubo {

class BinaryCommand {
public:
    explicit BinaryCommand(const QByteArray &header) : m_bytes(header) {}

    BinaryCommand &appendListInt(std::initializer_list<int> values);
    QByteArray output() const { return m_bytes; }
    CommandClause clause() const { return CommandClause::withBinary(m_bytes); }

private:
    QByteArray m_bytes;
};

} // namespace nubo
