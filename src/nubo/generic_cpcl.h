// The CPCL command set: builds CPCL byte streams; it holds no device and is never written through.
#pragma once

#include "nubo/cpcl_args.h"
#include "nubo/nubo.h"

namespace nubo {

class BasicCPCL : public NUBO {
public:
    BasicCPCL &form();
    BasicCPCL &print();
    BasicCPCL &model();
    BasicCPCL &sn();
    BasicCPCL &version();

private:
    BasicCPCL &pushed(const EasyArg &arg);
};

class GenericCPCL final : public BasicCPCL {};

struct CPCL {
    static GenericCPCL genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device);
    static GenericCPCL genericWithLifecycle(const Lifecycle &lifecycle);
};

} // namespace nubo
