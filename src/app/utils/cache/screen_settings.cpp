/*
 * Hands screens their settings. Values are matched to members by position, so keep the order: two
 * swapped text settings would still compile.
 */
#include "app/utils/cache/screen_settings.h"

ScreenSettings ScreenSettings::application()
{
    return {AppSettings::language,      AppSettings::phoneCountryCode, AppSettings::loginUser,
            AppSettings::loginTypeName, AppSettings::hostCustom,       AppSettings::tokenOrigin,
            AppSettings::netDevice,     AppSettings::sceneFirst,       AppSettings::cloudSaveNeverTip,
            AppSettings::newTemplateName, AppSettings::printSaveLog};
}
