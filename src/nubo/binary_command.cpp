/*
 * Appends integers to a command as single bytes: 300 goes in as 44.
 */
#include "nubo/binary_command.h"

namespace nubo {

BinaryCommand &BinaryCommand::appendListInt(std::initializer_list<int> values)
{
    for (int value : values)
        m_bytes.append(char(value & 0xFF));
    return *this;
}

} // namespace nubo
