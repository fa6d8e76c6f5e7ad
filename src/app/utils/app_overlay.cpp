#include "app/utils/app_overlay.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

#include <QDebug>

namespace {

struct Hooks {
    std::function<void(const QString &)> toast;
    std::function<void()> showLoading;
    std::function<void()> hideLoading;
};

Hooks &hooks()
{
    static Hooks instance;
    return instance;
}

} // namespace

void AppOverlay::toast(const QString &text)
{
    if (hooks().toast)
        hooks().toast(text);
    else
        qInfo().noquote() << text;
}

void AppOverlay::toastKey(const QString &key)
{
    toast(AppTranslation::text(key, LocaleUtil::currentLocale()));
}

void AppOverlay::setToastSink(std::function<void(const QString &)> sink)
{
    hooks().toast = std::move(sink);
}

void AppOverlay::setLoadingHooks(std::function<void()> show, std::function<void()> hide)
{
    hooks().showLoading = std::move(show);
    hooks().hideLoading = std::move(hide);
}

void AppOverlay::showLoading()
{
    if (hooks().showLoading)
        hooks().showLoading();
}

void AppOverlay::hideLoading()
{
    if (hooks().hideLoading)
        hooks().hideLoading();
}
