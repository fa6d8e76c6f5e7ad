#include "tyvask_plugin.h"

#if defined(_WIN32)
#include <windows.h>
#include <versionhelpers.h>
#endif

namespace tyvask {
namespace {

#if defined(_WIN32)
bool systemVersionTest(unsigned major, unsigned minor, unsigned servicePackMajor)
{
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wServicePackMajor = static_cast<WORD>(servicePackMajor);

    DWORDLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}
#else
bool systemVersionTest(unsigned, unsigned, unsigned)
{
    return false;
}
#endif

VersionTest g_versionTest = &systemVersionTest;

constexpr const char *kChannelName = "tyvask";
constexpr const char *kPlatformVersionMethod = "getPlatformVersion";

} // namespace

VersionTest versionTest()
{
    return g_versionTest;
}

void setVersionTest(VersionTest test)
{
    g_versionTest = test ? test : &systemVersionTest;
}

void Tyvask::Register(host::PluginRegistrarWindows &registrar)
{
    auto channel = std::make_unique<host::MethodChannel>(registrar.messenger(), kChannelName);
    auto plugin = std::make_unique<Tyvask>();
    channel->setMethodCallHandler([pluginPtr = plugin.get()](const host::MethodCall &call,
                                                             std::unique_ptr<host::MethodResult> result) {
        pluginPtr->OnMethodCall(call, std::move(result));
    });
    registrar.addPlugin(std::move(plugin));
}

void Tyvask::OnMethodCall(const host::MethodCall &call, std::unique_ptr<host::MethodResult> result)
{
    if (call.method != kPlatformVersionMethod) {
        result->notImplemented();
        return;
    }
    std::string version = "Windows ";
    if (g_versionTest(10, 0, 0))
        version += "10+";
    else if (g_versionTest(6, 2, 0))
        version += "8";
    else if (g_versionTest(6, 1, 0))
        version += "7";
    result->success(version);
}

} // namespace tyvask

void TyvaskCApiRegisterWithRegistrar(tyvask::host::HostRegistrarRef registrar)
{
    tyvask::Tyvask::Register(tyvask::host::PluginRegistrarManager::instance().getRegistrar(registrar));
}
