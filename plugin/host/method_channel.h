// The host's side of a plug-in, as the plug-in sees it: method calls, results, messenger, registrar.
// The desktop runner provides the real ones; tests provide fakes through the same interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace tyvask::host {

// A value of the standard method codec, reduced to the kinds a call can carry here.
using EncodableValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

// The answer to one call; exactly one of the three is sent.
class MethodResult {
public:
    virtual ~MethodResult() = default;
    virtual void success(const EncodableValue &value) = 0;
    virtual void error(const std::string &code, const std::string &message) = 0;
    virtual void notImplemented() = 0;
};

using MethodCallHandler = std::function<void(const MethodCall &, std::unique_ptr<MethodResult>)>;

// Delivers calls that arrive on a named channel to the handler installed for it.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    virtual void setMethodCallHandler(const std::string &channel, MethodCallHandler handler) = 0;
};

// A named channel on a messenger. The handler stays installed on the messenger after the
// channel object is gone.
class MethodChannel {
public:
    MethodChannel(BinaryMessenger &messenger, std::string name)
        : messenger_(messenger), name_(std::move(name)) {}

    void setMethodCallHandler(MethodCallHandler handler) { messenger_.setMethodCallHandler(name_, std::move(handler)); }
    const std::string &name() const { return name_; }

private:
    BinaryMessenger &messenger_;
    std::string name_;
};

class Plugin {
public:
    virtual ~Plugin() = default;
};

} // namespace tyvask::host
