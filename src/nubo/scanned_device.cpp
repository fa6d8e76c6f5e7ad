/*
 * Picks, from the services a peripheral shows, the characteristics to write to and listen on.
 * Three passes go from the strictest match to the loosest, each over the whole list, so a later
 * service with the fixed pair beats an earlier one that only fits by its flags. Both ends come
 * from one service, and no match, as with an empty list, gives nullopt.
 */
#include "nubo/scanned_device.h"

namespace nubo {

std::optional<ServiceCharacteristicPair> ServiceCharacteristicPair::choose(const QList<BleService> &services)
{
    const auto ref = [](const BleService &service, const BleCharacteristic &c) {
        return BleCharacteristicRef{service.uuid, c.uuid};
    };
    // Both sides are lower-cased because the constants are spelled in upper case.
    const QString fixedWrite = QString::fromLatin1(writeUuid).toLower();
    const QString fixedNotify = QString::fromLatin1(notifyUuid).toLower();
    for (const BleService &service : services) {
        const BleCharacteristic *write = nullptr;
        const BleCharacteristic *notify = nullptr;
        for (const BleCharacteristic &c : service.characteristics) {
            if (!write && c.uuid.toLower() == fixedWrite)
                write = &c;
            if (!notify && c.uuid.toLower() == fixedNotify)
                notify = &c;
        }
        // The fixed pair is taken on its UUIDs alone, whatever its write and notify flags say.
        if (write && notify)
            return ServiceCharacteristicPair{ref(service, *write), ref(service, *notify), std::nullopt};
    }
    for (const BleService &service : services) {
        for (const BleCharacteristic &c : service.characteristics) {
            if (c.canWrite && c.canNotify)
                return ServiceCharacteristicPair{ref(service, c), ref(service, c), std::nullopt};
        }
    }
    // No characteristic does both by now, so write and notify end up different.
    for (const BleService &service : services) {
        const BleCharacteristic *write = nullptr;
        const BleCharacteristic *notify = nullptr;
        for (const BleCharacteristic &c : service.characteristics) {
            if (!write && c.canWrite)
                write = &c;
            if (!notify && c.canNotify)
                notify = &c;
        }
        if (write && notify)
            return ServiceCharacteristicPair{ref(service, *write), ref(service, *notify), std::nullopt};
    }
    return std::nullopt;
}

} // namespace nubo
