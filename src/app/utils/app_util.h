// The application's data service: the catalogues the server supplies, held for every screen, and the
// application's own constants.
#pragma once

#include "app/bean/area_bean.h"
#include "app/bean/size_bean.h"

#include <QList>
#include <QSizeF>

class AppUtil {
public:
    // The version text requests send and error-log entries carry.
    static constexpr const char *version = "1.5.1";

    // Countries with their provinces and cities; empty until the catalogue is loaded.
    static inline QList<AreaBean> all_area;

    // A label size in millimetres with its inch values (two decimals) and no id.
    static SizeBean defaultTemplateSize(QSizeF size = QSizeF(0, 0));
};
