// A printer state the test sets: the Bluetooth link and the system print jobs still running.
#pragma once

#include "app/utils/printer_status.h"

namespace app_test {

struct FakeStatus : PrinterStatus {
    bool connected = false;
    bool busy = false;
    int jobs = 0;
    bool bluetoothConnected() const override { return connected; }
    bool bluetoothBusy() const override { return busy; }
    int systemJobsInFlight() const override { return jobs; }
};

} // namespace app_test
