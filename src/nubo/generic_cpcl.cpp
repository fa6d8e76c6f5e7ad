/*
 * Pushes CPCL arguments onto the command set and returns the set for chaining.
 */
#include "nubo/generic_cpcl.h"

namespace nubo {

BasicCPCL &BasicCPCL::pushed(const EasyArg &arg)
{
    push(arg);
    return *this;
}

BasicCPCL &BasicCPCL::form() { return pushed(CForm()); }
BasicCPCL &BasicCPCL::print() { return pushed(CPrint()); }
BasicCPCL &BasicCPCL::model() { return pushed(CModel()); }
BasicCPCL &BasicCPCL::sn() { return pushed(CSN()); }
BasicCPCL &BasicCPCL::version() { return pushed(CVersion()); }

GenericCPCL CPCL::genericWithConnectedDevice(std::shared_ptr<ConnectedDevice> device)
{
    return genericWithLifecycle(Lifecycle(std::move(device)));
}

// The lifecycle is not kept, so the returned set is the same whatever device either factory was
// given.
GenericCPCL CPCL::genericWithLifecycle(const Lifecycle &)
{
    return GenericCPCL();
}

} // namespace nubo
