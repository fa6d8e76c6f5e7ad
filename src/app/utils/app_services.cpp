/*
 * Binds the application-wide instances to the references of AppServices, listed in the order its
 * fields are declared.
 */
#include "app/utils/app_services.h"

#include "app/utils/catalogues.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/service_locator.h"
#include "app/utils/signed_in_user.h"

AppServices AppServices::application()
{
    return {SignedInUser::instance(), CurrentPrinter::instance(), Catalogues::instance(), eventBus(),
            ServiceLocator::instance()};
}
