// What the print side tells the rest of the application about printers: whether the Bluetooth printer is
// connected, whether a Bluetooth job is under way, and how many system-printer jobs are in flight. The
// print road registers one in the service locator; without one nothing is connected or busy.
#pragma once

class PrinterStatus {
public:
    virtual ~PrinterStatus() = default;

    virtual bool bluetoothConnected() const = 0;
    // A Bluetooth job is rendering or printing.
    virtual bool bluetoothBusy() const = 0;
    virtual int systemJobsInFlight() const = 0;

    // The registered status, or null.
    static const PrinterStatus *current();
};
