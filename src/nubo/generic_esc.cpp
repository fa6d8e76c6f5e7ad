/*
 * Turns each ESC builder call into arguments pushed onto the command set, in call order, and
 * returns the set for chaining. Feeds may push several arguments; the other builders push one. The
 * device factory wraps its device in a Lifecycle and goes through the lifecycle factory.
 */
#include "nubo/generic_esc.h"

namespace nubo {

BasicESC &BasicESC::pushed(const EasyArg &arg)
{
    push(arg);
    return *this;
}

BasicESC &BasicESC::enable() { return pushed(EEnable()); }
BasicESC &BasicESC::wakeup() { return pushed(EWakeup()); }
BasicESC &BasicESC::position() { return pushed(EPosition()); }
BasicESC &BasicESC::location(int n) { return pushed(ELocation(n)); }
namespace {

// A feed longer than one value byte holds goes out as several feeds adding up to it.
template <class Feed>
void pushFeed(NUBO &set, int n)
{
    // A feed of 600 goes out as 255, 255 and 90, and 255 stays a single feed. Zero or a negative
    // number skips the loop and is pushed as it is; EscValueArg refuses the negative one when its
    // clause is built.
    for (; n > EscValueArg::maxValue; n -= EscValueArg::maxValue)
        set.push(Feed(EscValueArg::maxValue));
    set.push(Feed(n));
}

} // namespace

BasicESC &BasicESC::lineDot(int n)
{
    pushFeed<ELineDot>(*this, n);
    return *this;
}

BasicESC &BasicESC::lineRow(int n)
{
    pushFeed<ELineRow>(*this, n);
    return *this;
}
BasicESC &BasicESC::lineDotCut() { return pushed(ELineDotCut()); }
BasicESC &BasicESC::cut() { return pushed(ECut()); }
BasicESC &BasicESC::stopJob() { return pushed(EStopJob()); }
// Not split like a feed: a value outside 0..255 makes the argument's clause() throw.
BasicESC &BasicESC::thickness(int n) { return pushed(EThickness(n)); }
BasicESC &BasicESC::learnLabelGap() { return pushed(ELearnLabelGap()); }
BasicESC &BasicESC::name() { return pushed(EName()); }
BasicESC &BasicESC::mac() { return pushed(EMac()); }
BasicESC &BasicESC::model() { return pushed(EModel()); }
BasicESC &BasicESC::sn() { return pushed(ESN()); }
BasicESC &BasicESC::printerVersion() { return pushed(EPrinterVersion()); }

GenericESC ESC::genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device)
{
    return genericWithLifecycle(Lifecycle(std::move(device)));
}

GenericESC ESC::genericWithLifecycle(Lifecycle lifecycle)
{
    return GenericESC(std::move(lifecycle));
}

} // namespace nubo
