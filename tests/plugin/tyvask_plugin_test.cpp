/*
 * Runs the plugin against a fake host: the fixture registers it with a messenger that keeps
 * handlers in a map, then sends calls straight to the stored handler and reads the reply as an
 * Answer. The Windows version comes from a global that the tests set before calling, so the
 * expected strings do not depend on the machine. The host's address is the registrar's handle, so
 * the registrar is destroyed in TearDown, while the host still exists.
 */
#include "tyvask_plugin.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace tyvask;
using namespace tyvask::host;

namespace fakes {

// None remains when a handler returns without replying, so a lost reply fails the checks on kind.
struct Answer {
    enum Kind { None, Success, Error, NotImplemented } kind = None;
    EncodableValue value;
};

class RecordingResult : public MethodResult {
public:
    explicit RecordingResult(Answer &answer) : answer_(answer) {}
    void success(const EncodableValue &value) override { answer_ = {Answer::Success, value}; }
    void error(const std::string &, const std::string &) override { answer_ = {Answer::Error, {}}; }
    void notImplemented() override { answer_ = {Answer::NotImplemented, {}}; }

private:
    // Refers to the local in send(), so the handler has to reply before it returns.
    Answer &answer_;
};

class FakeMessenger : public BinaryMessenger {
public:
    void setMethodCallHandler(const std::string &channel, MethodCallHandler handler) override
    {
        handlers[channel] = std::move(handler);
    }

    Answer send(const std::string &channel, const MethodCall &call)
    {
        Answer answer;
        // at() throws for a channel nobody registered, where operator[] would insert an empty
        // handler.
        handlers.at(channel)(call, std::make_unique<RecordingResult>(answer));
        return answer;
    }

    std::map<std::string, MethodCallHandler> handlers;
};

class FakeHostRegistrar : public HostRegistrar {
public:
    BinaryMessenger &messenger() override { return fakeMessenger; }
    FakeMessenger fakeMessenger;
};

// The system the version test pretends to run on.
struct SystemVersion {
    unsigned major, minor;
};
SystemVersion g_system{0, 0};

bool fakeVersionTest(unsigned major, unsigned minor, unsigned servicePackMajor)
{
    EXPECT_EQ(servicePackMajor, 0u);
    // True when the pretended system is at least the version asked about: on 6.2 a test for 6.1
    // holds, one for 10.0 does not.
    return g_system.major > major || (g_system.major == major && g_system.minor >= minor);
}

} // namespace fakes

using namespace fakes;

class TyvaskPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setVersionTest(&fakeVersionTest);
        TyvaskCApiRegisterWithRegistrar(&host);
    }
    void TearDown() override
    {
        PluginRegistrarManager::instance().destroyRegistrar(&host);
        setVersionTest(nullptr);
    }

    Answer call(const std::string &method, EncodableValue arguments = {})
    {
        return host.fakeMessenger.send("tyvask", MethodCall{method, std::move(arguments)});
    }

    FakeHostRegistrar host;
};

TEST_F(TyvaskPluginTest, RegistersOneChannelNamedTyvask)
{
    ASSERT_EQ(host.fakeMessenger.handlers.size(), 1u);
    EXPECT_TRUE(host.fakeMessenger.handlers.count("tyvask"));
}

TEST_F(TyvaskPluginTest, PlatformVersionNamesTheNewestVersionThatHolds)
{
    const struct {
        SystemVersion system;
        const char *expected;
    } cases[] = {
        {{11, 0}, "Windows 10+"}, {{10, 0}, "Windows 10+"}, {{6, 3}, "Windows 8"}, {{6, 2}, "Windows 8"},
        {{6, 1}, "Windows 7"},    {{6, 0}, "Windows "},     {{5, 1}, "Windows "},
    };
    for (const auto &c : cases) {
        // Set after SetUp has registered the plugin and changed between calls, so a version cached
        // at registration would fail here.
        g_system = c.system;
        const Answer answer = call("getPlatformVersion");
        SCOPED_TRACE(c.expected);
        ASSERT_EQ(answer.kind, Answer::Success);
        EXPECT_EQ(std::get<std::string>(answer.value), c.expected);
    }
}

TEST_F(TyvaskPluginTest, ArgumentsDoNotChangeTheAnswer)
{
    g_system = {6, 1};
    for (const EncodableValue &arguments :
         {EncodableValue{}, EncodableValue{true}, EncodableValue{std::int64_t{10}}, EncodableValue{std::string("x")}}) {
        const Answer answer = call("getPlatformVersion", arguments);
        ASSERT_EQ(answer.kind, Answer::Success);
        EXPECT_EQ(std::get<std::string>(answer.value), "Windows 7");
    }
}

TEST_F(TyvaskPluginTest, OtherMethodsAreNotImplemented)
{
    g_system = {10, 0};
    // Names differing in case or by a trailing space must miss: the match is exact.
    for (const char *method : {"GetPlatformVersion", "getplatformversion", "getPlatformVersion ", "", "other"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(call(method).kind, Answer::NotImplemented);
        EXPECT_EQ(call(method, std::string("arg")).kind, Answer::NotImplemented);
    }
}

TEST_F(TyvaskPluginTest, OneRegistrarPerHandleOwnsThePlugin)
{
    auto &manager = PluginRegistrarManager::instance();
    EXPECT_EQ(&manager.getRegistrar(&host), &manager.getRegistrar(&host));

    FakeHostRegistrar other;
    EXPECT_NE(&manager.getRegistrar(&other), &manager.getRegistrar(&host));
    // TearDown destroys just the fixture's registrar; this one must go before its local host does.
    manager.destroyRegistrar(&other);
}
