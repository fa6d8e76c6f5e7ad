/*
 * Turns each TSPL builder call into one argument pushed onto the command set. Arguments pile up in
 * call order, so the order of the calls is the order of the commands in the stream. The factories
 * tie a new set to the lifecycle that holds its device.
 */
#include "nubo/generic_tspl.h"

namespace nubo {

// The shared step of all builders: it returns BasicTSPL rather than the base type, so a chain can
// go on with TSPL calls.
BasicTSPL &BasicTSPL::pushed(const EasyArg &arg)
{
    push(arg);
    return *this;
}

BasicTSPL &BasicTSPL::label(int gapMillimetres) { return pushed(TLabel(gapMillimetres)); }
BasicTSPL &BasicTSPL::continuous() { return pushed(TContinuous()); }
BasicTSPL &BasicTSPL::bline(int markMillimetres) { return pushed(TBline(markMillimetres)); }
BasicTSPL &BasicTSPL::speed(int speed) { return pushed(TSpeed(speed)); }
BasicTSPL &BasicTSPL::density(int density) { return pushed(TDensity(density)); }
// For this and the other switches, false pushes an argument too; leaving the call out is what adds
// nothing.
BasicTSPL &BasicTSPL::ribbon(bool enable) { return pushed(TRibbon(enable)); }
BasicTSPL &BasicTSPL::tear(bool enable) { return pushed(TTear(enable)); }
BasicTSPL &BasicTSPL::cut(bool enable) { return pushed(TCut(enable)); }
BasicTSPL &BasicTSPL::peel(bool enable) { return pushed(TPeel(enable)); }
BasicTSPL &BasicTSPL::autodot(bool enable) { return pushed(TAutoDot(enable)); }
BasicTSPL &BasicTSPL::offset(int millimetres) { return pushed(TOffset(millimetres)); }
BasicTSPL &BasicTSPL::cls() { return pushed(TClear()); }
BasicTSPL &BasicTSPL::setRed() { return pushed(TRed()); }
BasicTSPL &BasicTSPL::setBlack() { return pushed(TBlack()); }
// Pushes the print command like any other builder and does not itself write to the device.
BasicTSPL &BasicTSPL::print(int copies) { return pushed(TPrint(copies)); }
BasicTSPL &BasicTSPL::sn() { return pushed(TSN()); }
BasicTSPL &BasicTSPL::version() { return pushed(TVersion()); }
BasicTSPL &BasicTSPL::mddle() { return pushed(TMddle()); }

GenericTSPL TSPL::genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device)
{
    return genericWithLifecycle(Lifecycle(std::move(device)));
}

GenericTSPL TSPL::genericWithLifecycle(Lifecycle lifecycle)
{
    return GenericTSPL(std::move(lifecycle));
}

} // namespace nubo
