#include "app/utils/app_overlay.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

#include <QDebug>

namespace {

struct Hooks {
    std::function<void(const QString &)> toast;
    std::function<void(const QString &)> showLoading;
    std::function<void()> hideLoading;
    AppOverlay::Dialogs dialogs;
};

template <class T>
QFuture<std::optional<T>> unanswered()
{
    return QtFuture::makeReadyFuture(std::optional<T>());
}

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
    std::function<void(const QString &)> withText;
    if (show)
        withText = [show = std::move(show)](const QString &) { show(); };
    setLoadingTextHooks(std::move(withText), std::move(hide));
}

void AppOverlay::setLoadingTextHooks(std::function<void(const QString &)> show, std::function<void()> hide)
{
    hooks().showLoading = std::move(show);
    hooks().hideLoading = std::move(hide);
}

void AppOverlay::showLoading(const QString &message)
{
    if (hooks().showLoading)
        hooks().showLoading(message);
}

void AppOverlay::hideLoading()
{
    if (hooks().hideLoading)
        hooks().hideLoading();
}

void AppOverlay::setDialogs(Dialogs dialogs)
{
    hooks().dialogs = std::move(dialogs);
}

QFuture<AppOverlay::ButtonAnswer> AppOverlay::showMessage(const QString &title, const QString &message,
                                                         const QString &negative, const QString &positive)
{
    const auto &show = hooks().dialogs.message;
    return show ? show(title, message, negative, positive) : unanswered<BNDialogButtonType>();
}

QFuture<AppOverlay::ButtonAnswer> AppOverlay::showThree(const QString &message, const QString &negative,
                                                       const QString &positive, const QString &positive2)
{
    const auto &show = hooks().dialogs.three;
    return show ? show(message, negative, positive, positive2) : unanswered<BNDialogButtonType>();
}

QFuture<std::optional<QString>> AppOverlay::showInput(const QString &title, const QString &hint, const QString &text,
                                                      const QString &negative, const QString &positive)
{
    const auto &show = hooks().dialogs.input;
    return show ? show(title, hint, text, negative, positive) : unanswered<QString>();
}
