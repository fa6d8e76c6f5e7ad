#include "app/utils/service_locator.h"

ServiceLocator &ServiceLocator::instance()
{
    static ServiceLocator *locator = new ServiceLocator; // outlives every screen that removes its entry
    return *locator;
}
