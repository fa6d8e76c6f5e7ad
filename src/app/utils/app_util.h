// The application's small services: the default label size and the description of this computer the
// server expects. The catalogues the server supplies are held by Catalogues.
#pragma once

#include "app/bean/size_bean.h"

#include <QSizeF>
#include <QString>

class AppUtil {
public:
    // A label size in millimetres with its inch values (two decimals) and no id.
    static SizeBean defaultTemplateSize(QSizeF size = QSizeF(0, 0));

    // The computer's description the server expects: compact JSON with "name", "os" and "platform", each
    // left out when empty.
    static QString phoneInfo(const QString &name, const QString &os, const QString &platform);
    // Describes this computer, stores the text and reconfigures the API client.
    static void loadDeviceInfo();
};
