#include "bospry/kivlib_wire.h"

namespace kivlib {

KivlibWire::KivlibWire(const QString &path) : m_library(path)
{
    if (!m_library.load())
        throw KivlibError(QStringLiteral("cannot load the print library: ") + m_library.errorString());
    using VersionFn = std::uint32_t (*)();
    auto version = reinterpret_cast<VersionFn>(m_library.resolve("bospry_interface_version"));
    m_call = reinterpret_cast<CallFn>(m_library.resolve("bospry_call"));
    m_free = reinterpret_cast<FreeFn>(m_library.resolve("bospry_free"));
    if (!version || !m_call || !m_free)
        throw KivlibError(QStringLiteral("%1 is not a print library").arg(path));
    if (version() != kInterfaceVersion)
        throw KivlibError(QStringLiteral("the print library was built for interface %1, the bridge speaks %2")
                              .arg(version())
                              .arg(kInterfaceVersion));
}

QByteArray KivlibWire::call(Function function, const QByteArray &args) const
{
    std::uint32_t length = 0;
    std::uint8_t *reply = m_call(std::int32_t(function), reinterpret_cast<const std::uint8_t *>(args.constData()),
                                 std::uint32_t(args.size()), &length);
    if (!reply)
        throw KivlibError(QStringLiteral("the print library gave no reply"));
    QByteArray bytes(reinterpret_cast<const char *>(reply), qsizetype(length));
    m_free(reply);
    return bytes;
}

} // namespace kivlib
