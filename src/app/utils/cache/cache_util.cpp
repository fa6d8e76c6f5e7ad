#include "app/utils/cache/cache_util.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/locale_util.h"

QString CacheUtil::getLanguage()
{
    return CacheHelper::getString(QString::fromLatin1(KEY_LANGUAGE)).value_or(QString());
}

UnitType CacheUtil::getUnit()
{
    switch (CacheHelper::getInt(QString::fromLatin1(KEY_UNIT)).value_or(-1)) {
    case static_cast<int>(UnitType::mm):
        return UnitType::mm;
    case static_cast<int>(UnitType::inch):
        return UnitType::inch;
    default: // nothing stored, or a position no unit has
        return LocaleUtil::getDefaultUnit();
    }
}
