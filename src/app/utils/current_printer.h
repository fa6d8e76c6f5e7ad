// The printer labels print on, and the name shown for it while it can print. One per application; the
// screens that show or use the printer follow its changes through changed().
#pragma once

#include "app/bean/device_bean.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <optional>

class CurrentPrinter : public QObject {
    Q_OBJECT
public:
    static CurrentPrinter &instance();

    const DeviceBean &device() const { return device_; }
    // Makes the device current for this run; changed() once when the device or its shown name differ.
    void set(const DeviceBean &device);
    // Makes the device current and stores it for the next start.
    [[nodiscard]] bool store(const DeviceBean &device);
    // Stores a printer connected now or before among the known ones: with `connect` it becomes current and
    // moves to the front of the list; without, it replaces the current printer of the same address.
    [[nodiscard]] bool remember(const DeviceBean &device, bool connect = false);
    // The printer of the last run, taken back at start.
    void restore();
    // Looks again whether the printer can print, as a Bluetooth printer's connection came or went; the name
    // shown for it, none while it cannot print.
    std::optional<QString> refresh();

    // The shown name, or "Device not connected" in the current language.
    QString shownName() const;
    // True for a system printer, or a connected Bluetooth printer.
    bool canPrint() const;
    QFuture<bool> canSet() const;
    // Whether the printer is taking no other job now: a Bluetooth job under way, or as many system jobs
    // as it is given at once.
    bool busy() const;
    // busy(), with the toast that says why.
    bool refusesAnotherJob() const;
    static constexpr int systemJobLimit = 6;

signals:
    void changed();

private:
    // True, with changed(), when the name differs from the one shown so far.
    bool updateShownName();

    DeviceBean device_;
    std::optional<QString> shownName_;
};
