#include "app/utils/printer_status.h"

#include "app/utils/service_locator.h"

const PrinterStatus *PrinterStatus::current()
{
    return ServiceLocator::instance().find<PrinterStatus>();
}
