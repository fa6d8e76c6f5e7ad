/*
 * Builds the empty network command set; the device form wraps its device in a Lifecycle and
 * delegates.
 */
#include "nubo/generic_wifi.h"

namespace nubo {

GenericWIFI WIFI::genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device)
{
    return genericWithLifecycle(Lifecycle(std::move(device)));
}

GenericWIFI WIFI::genericWithLifecycle(const Lifecycle &)
{
    return GenericWIFI();
}

} // namespace nubo
