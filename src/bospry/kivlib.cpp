#include "bospry/kivlib.h"

namespace kivlib {

Kivlib &Kivlib::current()
{
    thread_local Kivlib bridge;
    return bridge;
}

void Kivlib::init(const QString &libraryPath)
{
    if (initialized())
        return;
    auto wire = std::make_unique<KivlibWire>(libraryPath);
    auto api = std::make_unique<KivlibApiImpl>(*wire);
    api->initApp();
    wire_ = std::move(wire);
    api_ = std::move(api);
}

const KivlibApiImpl &Kivlib::api() const
{
    if (!api_)
        throw KivlibError(QStringLiteral("the print library is not initialised"));
    return *api_;
}

} // namespace kivlib
