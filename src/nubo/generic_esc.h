// The ESC command set: one builder per ESC command, written through the set's connected device.
#pragma once

#include "nubo/esc_args.h"
#include "nubo/nubo.h"

namespace nubo {

// Builders return a reference to the same set, so calls can be chained; hold the set itself in a
// variable, as a reference obtained from a temporary set does not outlive it.
class BasicESC : public NUBO {
public:
    explicit BasicESC(Lifecycle lifecycle) : m_lifecycle(std::move(lifecycle)) {}

    BasicESC &enable();
    BasicESC &wakeup();
    BasicESC &position();
    BasicESC &location(int n);
    // Values above 255 are accepted here and in lineRow(), which split them into several feeds.
    BasicESC &lineDot(int n);
    BasicESC &lineRow(int n);
    BasicESC &lineDotCut();
    BasicESC &cut();
    BasicESC &stopJob();
    BasicESC &thickness(int n);
    BasicESC &learnLabelGap();
    BasicESC &name();
    BasicESC &mac();
    BasicESC &model();
    BasicESC &sn();
    BasicESC &printerVersion();

    const std::shared_ptr<ConnectedDevice> &connectedDevice() const { return m_lifecycle.connectedDevice(); }

protected:
    // Returned by value, so the caller shares ownership of the device while using it.
    std::shared_ptr<ConnectedDevice> device() const override { return m_lifecycle.connectedDevice(); }

private:
    BasicESC &pushed(const EasyArg &arg);

    Lifecycle m_lifecycle;
};

// Adds nothing but the inherited constructor; the factories in ESC return this type.
class GenericESC final : public BasicESC {
public:
    using BasicESC::BasicESC;
};

struct ESC {
    static GenericESC genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device);
    static GenericESC genericWithLifecycle(Lifecycle lifecycle);
};

} // namespace nubo
