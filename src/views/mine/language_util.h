// The language dialog's controller: the eleven interface languages, the selected one, and the switch
// that retranslates the application, tells open editors and reloads the server catalogues.
#pragma once

#include "app/bean/menu_bean.h"
#include "app/utils/cache/screen_settings.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>

class Catalogues;
class EventBus;

class LanguageUtil {
public:
    // Starts on the current language; a new language is stored in settings and loads `catalogues` again in
    // it.
    LanguageUtil(Catalogues &catalogues, EventBus &bus, const ScreenSettings &settings);

    void onCheck(int index);
    QFuture<void> onLanguage(const MenuBean &entry);

    QList<MenuBean> languages;
    int selected = 0;
    std::function<void()> rebuildCallback;
    // Answers that arrive after the dialog closed find no controller to act on.
    QObject guard;

private:
    Catalogues &catalogues_;
    EventBus &bus_;
    ScreenSettings settings_;
};
