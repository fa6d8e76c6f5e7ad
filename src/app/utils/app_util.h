// The application's data service: the catalogues the server supplies, held for every screen.
#pragma once

#include "app/bean/area_bean.h"

#include <QList>

class AppUtil {
public:
    // Countries with their provinces and cities; empty until the catalogue is loaded.
    static inline QList<AreaBean> all_area;
};
