// The tyvask plug-in: one method channel that names the Windows version.
#pragma once

#include "host/plugin_registrar.h"

#if defined(_WIN32)
#define TYVASK_EXPORT __declspec(dllexport)
#else
#define TYVASK_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TYVASK_EXPORT void TyvaskCApiRegisterWithRegistrar(tyvask::host::HostRegistrarRef registrar);

namespace tyvask {

// True when the running system is at least the given version and service pack.
using VersionTest = bool (*)(unsigned major, unsigned minor, unsigned servicePackMajor);

// The system's own test on Windows; elsewhere no version holds. Tests put their own in place.
VersionTest versionTest();
void setVersionTest(VersionTest test);

class Tyvask : public host::Plugin {
public:
    static void Register(host::PluginRegistrarWindows &registrar);

    ~Tyvask() override = default;

    void OnMethodCall(const host::MethodCall &call, std::unique_ptr<host::MethodResult> result);
};

} // namespace tyvask
