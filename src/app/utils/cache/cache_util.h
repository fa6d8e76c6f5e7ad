// The named settings of the application, each read and written with its own store, form and default.
#pragma once

#include "app/utils/unit_type.h"

#include <QString>

class CacheUtil {
public:
    static constexpr const char *KEY_LANGUAGE = "KEY_LANGUAGE";
    static constexpr const char *KEY_UNIT = "KEY_UNIT";

    // The chosen language code; empty when the user chose none (the system's language applies).
    static QString getLanguage();
    // The chosen length unit, or the current locale's default when none was chosen.
    static UnitType getUnit();
};
