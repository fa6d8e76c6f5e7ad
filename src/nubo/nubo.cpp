#include "nubo/nubo.h"

namespace nubo {

NUBO &NUBO::push(const EasyArg &arg)
{
    m_commander.pushArg(arg);
    return *this;
}

NUBO &NUBO::variable(const QString &name, const QVariant &value)
{
    m_commander.variable(name, value);
    return *this;
}

NUBO &NUBO::clear()
{
    m_commander.clear();
    return *this;
}

QFuture<WroteReporter> NUBO::write(std::optional<WriteOptions> options)
{
    const QByteArray bytes = command().bytes();
    // Cleared before the write is awaited, so commands pushed while it runs are kept for the next one.
    clear();
    return DataWriteOperation(options.value_or(WriteOptions::def()), bytes, device()).write();
}

std::shared_ptr<ReplyStream> NUBO::read()
{
    const auto target = device();
    return target ? target->read() : nullptr;
}

} // namespace nubo
