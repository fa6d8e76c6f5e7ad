// The network command set: the generic operations only; no network printer command exists yet.
#pragma once

#include "nubo/nubo.h"

namespace nubo {

class BasicWIFI : public NUBO {};

class GenericWIFI final : public BasicWIFI {};

struct WIFI {
    static GenericWIFI genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device);
    static GenericWIFI genericWithLifecycle(const Lifecycle &lifecycle);
};

} // namespace nubo
