#include "views/mine/language_util.h"

#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/toolkit_translation.h"
#include "ostrel/label_canvas_controller.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/new_template/new_template_state.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QLocale>

LanguageUtil::LanguageUtil(Catalogues &catalogues, EventBus &bus, const ScreenSettings &settings)
    : languages(LocaleUtil::languages()), catalogues_(catalogues), bus_(bus), settings_(settings)
{
    const QString current = LocaleUtil::getLocaleCode();
    for (int i = 0; i < languages.size(); ++i) {
        if (languages.at(i).value == current)
            selected = i;
    }
}

void LanguageUtil::onCheck(int index)
{
    if (index < 0 || index >= languages.size())
        return;
    selected = index;
    if (rebuildCallback)
        rebuildCallback();
}

QFuture<void> LanguageUtil::onLanguage(const MenuBean &entry)
{
    if (entry.value == LocaleUtil::getLocaleCode()) {
        dismissLanguageDialog();
        return QtFuture::makeReadyFuture();
    }
    // A unit nobody chose follows the locale; pinned now, the labels the user works on keep the unit they
    // show instead of turning into another with the new language.
    SettingWrite::logged(CacheUtil::setUnit(CacheUtil::getUnit()), "the unit in force");
    SettingWrite::told(settings_.language.set(entry.value), "the language");
    const QString locale = LocaleUtil::updateLocal();
    QLocale::setDefault(QLocale(locale));
    ToolkitTranslation::follow(locale);
    LocaleTextUtil::loadData();
    // Open editors switch their own string table without being reopened. The table is one for all of them:
    // the old words are taken before the first switches it.
    const LabelCanvasController::EditorWords before = LabelCanvasController::EditorWords::current();
    for (TemplateTabPage *tab : MainLogic::getAllTemplates()) {
        auto *editor = dynamic_cast<NewTemplatePage *>(tab);
        if (!editor || !editor->state().hasController())
            continue;
        NewTemplateState &state = editor->state();
        MivoraController &controller = state.controller();
        // The new language turns the editor's own words in the label (a new text's content, the names it
        // gave): no change of the user's, so a label without unsaved changes stays without.
        const bool saved = state.preEditJson &&
                           controller.isEqualSnapshot(state.preEditJson->toUtf8()) == MivoraController::templateUnchanged;
        controller.setLocale(QLocale(locale), before);
        if (saved)
            state.preEditJson = QString::fromUtf8(controller.exportSnapshot());
    }
    catalogues_.resetDataNet();
    SettingWrite::logged(CacheUtil::setHomeAds({}), "the emptied home ads");
    SettingWrite::logged(settings_.sceneFirst.set(QString()), "the emptied first scene");
    SettingWrite::logged(CacheUtil::setSceneFirstTemplates({}), "the emptied first scene's templates");
    netClient().configNet();
    return showLoading(catalogues_.loadConfig(false).then([] { return true; }))
        .then(&guard, [&bus = bus_](const BNLoadingResult<bool> &) {
            bus.fire(LanguageChangeEvent{});
            dismissLanguageDialog();
        });
}
