// The scripted label printer put in place of the Bluetooth adapter, for the developer tool and for a
// development run of the application without an adapter.
#pragma once

#include "app/bean/device_config_bean.h"
#include "app/utils/event_bus.h"
#include "fake_peripheral/fake_ble_central.h"

#include <QString>

#include <memory>
#include <optional>

namespace fakeble {

// A printer configuration file: a configuration, or a printer record holding one under "attribute".
struct PrinterConfigRead {
    std::optional<DeviceConfigBean> config;
    QString error;
};
PrinterConfigRead readPrinterConfig(const QString &path);

class RecordingCentral;

class ScriptedPrinter {
public:
    static constexpr const char *id = "FA:KE:00:00:00:01";
    static constexpr const char *name = "Tagwell Fake";

    // Installs a central that finds only this printer. The catalogue knows no model of this name, so
    // every connection makes the given configuration the current printer's. With a path, every byte
    // the printer receives is appended to that file as well.
    ScriptedPrinter(DeviceConfigBean config, std::shared_ptr<nubo::BleClock> clock,
                    const QString &receivedPath = QString());

    FakeBleCentral &central();
    QByteArray received() const;
    // What the printer received so far into its file at once; it is written a moment after the last chunk
    // otherwise.
    void flushReceived();
    // Why the file did not keep everything the printer received ("<path>: No space left on device"), from the
    // first write or flush that failed; none while it did.
    std::optional<QString> recordFailure() const;
    // The configuration onto the current printer, when the current printer is this one.
    void applyConfig() const;

private:
    DeviceConfigBean config_;
    std::shared_ptr<RecordingCentral> central_;
    EventSubscription connected_;
};

} // namespace fakeble
