#include "host/plugin_registrar.h"

namespace tyvask::host {

PluginRegistrarManager &PluginRegistrarManager::instance()
{
    static PluginRegistrarManager manager;
    return manager;
}

PluginRegistrarWindows &PluginRegistrarManager::getRegistrar(HostRegistrarRef host)
{
    auto &slot = registrars_[host];
    if (!slot)
        slot = std::make_unique<PluginRegistrarWindows>(host);
    return *slot;
}

} // namespace tyvask::host
