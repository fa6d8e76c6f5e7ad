// The runner's raw registrar and the wrapper registrar a plug-in works with.
#pragma once

#include "host/method_channel.h"

#include <map>
#include <memory>
#include <vector>

namespace tyvask::host {

// What the desktop runner hands a plug-in at registration: a messenger to install channels on.
class HostRegistrar {
public:
    virtual ~HostRegistrar() = default;
    virtual BinaryMessenger &messenger() = 0;
};

using HostRegistrarRef = HostRegistrar *;

// Owns the plug-ins added to it and destroys them when it goes away.
class PluginRegistrarWindows {
public:
    explicit PluginRegistrarWindows(HostRegistrarRef host) : host_(host) {}

    BinaryMessenger &messenger() { return host_->messenger(); }
    void addPlugin(std::unique_ptr<Plugin> plugin) { plugins_.push_back(std::move(plugin)); }

private:
    HostRegistrarRef host_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

// Keeps one wrapper registrar per raw handle, created on the first request for it.
class PluginRegistrarManager {
public:
    static PluginRegistrarManager &instance();

    PluginRegistrarWindows &getRegistrar(HostRegistrarRef host);
    // Called by the runner at shut-down: the registrar and every plug-in it owns are destroyed.
    void destroyRegistrar(HostRegistrarRef host) { registrars_.erase(host); }

private:
    std::map<HostRegistrarRef, std::unique_ptr<PluginRegistrarWindows>> registrars_;
};

} // namespace tyvask::host
