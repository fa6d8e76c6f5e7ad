// The settings screens read and change, as the composition root hands them over: a screen names a setting
// through the accessor it was given, never the table's own, so the secrets and the stores' bookkeeping stay
// out of its reach and what a screen may change is listed here.
#pragma once

#include "app/utils/cache/settings.h"

struct ScreenSettings {
    // The chosen language code; empty when the user chose none.
    Setting<SettingForm::text> language;
    Setting<SettingForm::text> phoneCountryCode;
    Setting<SettingForm::text> loginUser;
    Setting<SettingForm::text> loginTypeName;
    Setting<SettingForm::text> hostCustom;
    // The API origin that issued the stored token, which a host choice compares with.
    Setting<SettingForm::text> tokenOrigin;
    Setting<SettingForm::text> netDevice;
    Setting<SettingForm::text> sceneFirst;
    Setting<SettingForm::flag> cloudSaveNeverTip;
    Setting<SettingForm::flag> newTemplateName;
    // Whether each print is logged.
    Setting<SettingForm::flag> printSaveLog;

    // The application's settings store.
    static ScreenSettings application();
};
