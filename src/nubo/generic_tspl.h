// The TSPL command set: one builder per TSPL command, written through the set's connected device.
#pragma once

#include "nubo/nubo.h"
#include "nubo/tspl_args.h"

namespace nubo {

// A command set that carries its own lifecycle and reaches the device through it. The builders add
// to the set and return it, so a chain works on one object; a set kept for later must be stored
// itself, not as a reference from a chain on a temporary.
class BasicTSPL : public NUBO {
public:
    explicit BasicTSPL(Lifecycle lifecycle) : m_lifecycle(std::move(lifecycle)) {}

    BasicTSPL &label(int gapMillimetres);
    BasicTSPL &continuous();
    BasicTSPL &bline(int markMillimetres);
    BasicTSPL &speed(int speed);
    BasicTSPL &density(int density);
    BasicTSPL &ribbon(bool enable);
    BasicTSPL &tear(bool enable);
    BasicTSPL &cut(bool enable);
    BasicTSPL &peel(bool enable);
    BasicTSPL &autodot(bool enable);
    BasicTSPL &offset(int millimetres);
    BasicTSPL &cls();
    BasicTSPL &setRed();
    BasicTSPL &setBlack();
    // Without an argument, one copy is asked for.
    BasicTSPL &print(int copies = 1);
    BasicTSPL &sn();
    BasicTSPL &version();
    BasicTSPL &mddle();

    const std::shared_ptr<ConnectedDevice> &connectedDevice() const { return m_lifecycle.connectedDevice(); }

protected:
    // Hands the device to the base class as a shared pointer by value, so it stays alive while the
    // caller holds it.
    std::shared_ptr<ConnectedDevice> device() const override { return m_lifecycle.connectedDevice(); }

private:
    BasicTSPL &pushed(const EasyArg &arg);

    Lifecycle m_lifecycle;
};

class GenericTSPL final : public BasicTSPL {
public:
    using BasicTSPL::BasicTSPL;
};

struct TSPL {
    static GenericTSPL genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device);
    static GenericTSPL genericWithLifecycle(Lifecycle lifecycle);
};

} // namespace nubo
