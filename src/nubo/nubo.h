// Base of every printer command set: arguments pushed in order, turned into bytes, written to a device.
#pragma once

#include "nubo/commander.h"
#include "nubo/connected_device.h"
#include "nubo/data_write_operation.h"
#include "nubo/raw.h"

#include <optional>

namespace nubo {

// Holds the connected device a command set writes through.
class Lifecycle {
public:
    explicit Lifecycle(std::shared_ptr<ConnectedDevice> device) : m_device(std::move(device)) {}
    const std::shared_ptr<ConnectedDevice> &connectedDevice() const { return m_device; }

private:
    std::shared_ptr<ConnectedDevice> m_device;
};

class NUBO {
public:
    virtual ~NUBO() = default;

    // Takes the argument's clauses now: image arguments convert (and may throw) here.
    NUBO &push(const EasyArg &arg);
    NUBO &raw(const Raw &arg) { return push(arg); }
    NUBO &variable(const QString &name, const QVariant &value);
    NUBO &clear();

    // Everything pushed so far; the set keeps its clauses.
    DefaultCommand command() const { return m_commander.command(); }
    // Builds the bytes, empties the set, and writes; split into 512-byte pieces unless told otherwise.
    QFuture<WroteReporter> write(std::optional<WriteOptions> options = std::nullopt);
    // The printer's replies; none for a set that holds no device.
    std::shared_ptr<ReplyStream> read();

protected:
    // The device writes go to; the sets that only build bytes have none.
    virtual std::shared_ptr<ConnectedDevice> device() const { return nullptr; }

private:
    Commander m_commander;
};

} // namespace nubo
