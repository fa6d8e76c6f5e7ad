#include "bospry/kivlib_wire.h"

namespace kivlib {

KivlibWire::KivlibWire(const QString &path) : library_(path)
{
    if (!library_.load())
        throw KivlibError(QStringLiteral("cannot load the print library: ") + library_.errorString());
    using VersionFn = std::uint32_t (*)();
    auto version = reinterpret_cast<VersionFn>(library_.resolve("bospry_interface_version"));
    call_ = reinterpret_cast<CallFn>(library_.resolve("bospry_call"));
    free_ = reinterpret_cast<FreeFn>(library_.resolve("bospry_free"));
    if (!version || !call_ || !free_)
        throw KivlibError(QStringLiteral("%1 is not a print library").arg(path));
    if (version() != kInterfaceVersion)
        throw KivlibError(QStringLiteral("the print library was built for interface %1, the bridge speaks %2")
                              .arg(version())
                              .arg(kInterfaceVersion));
}

QByteArray KivlibWire::call(Function function, const QByteArray &args) const
{
    std::uint32_t length = 0;
    std::uint8_t *reply = call_(std::int32_t(function), reinterpret_cast<const std::uint8_t *>(args.constData()),
                                 std::uint32_t(args.size()), &length);
    if (!reply)
        throw KivlibError(QStringLiteral("the print library gave no reply"));
    QByteArray bytes(reinterpret_cast<const char *>(reply), qsizetype(length));
    free_(reply);
    return bytes;
}

} // namespace kivlib
