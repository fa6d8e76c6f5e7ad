// Toasts, the loading overlay and the kit's alert dialogs as model code reaches them: the application points
// these at the kit's overlay manager and dialog helper, tests at their own recorders; with nothing set a
// toast goes to the debug output and a dialog closes at once without an answer.
#pragma once

#include "async/future_await.h"
#include "async/when_finished.h"
#include "design/bn_dialog_button_type.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppOverlay {
public:
    // Shows a text as it is.
    static void toast(const QString &text);
    // Shows the text of a translation key in the current language.
    static void toastKey(const QString &key);
    static void setToastSink(std::function<void(const QString &text)> sink);

    // Shows the loading overlay until `operation` ends, then gives its result.
    template <class T>
    static QFuture<T> behindLoading(QFuture<T> operation)
    {
        showLoading();
        return afterLoading(std::move(operation));
    }
    // The same with a text in the overlay.
    template <class T>
    static QFuture<T> behindLoading(QFuture<T> operation, const QString &message)
    {
        showLoading(message);
        return afterLoading(std::move(operation));
    }
    static void setLoadingHooks(std::function<void()> show, std::function<void()> hide);
    static void setLoadingTextHooks(std::function<void(const QString &message)> show, std::function<void()> hide);

    // The kit's alert dialogs; each completes with the answer, or none when the dialog was closed.
    using ButtonAnswer = std::optional<BNDialogButtonType>;
    struct Dialogs {
        std::function<QFuture<ButtonAnswer>(const QString &title, const QString &message, const QString &negative,
                                            const QString &positive)>
            message;
        // Three buttons: negative, positive and positive2, in this order.
        std::function<QFuture<ButtonAnswer>(const QString &message, const QString &negative, const QString &positive,
                                            const QString &positive2)>
            three;
        std::function<QFuture<std::optional<QString>>(const QString &title, const QString &hint, const QString &text,
                                                      const QString &negative, const QString &positive)>
            input;
    };
    static void setDialogs(Dialogs dialogs);
    static QFuture<ButtonAnswer> showMessage(const QString &title, const QString &message, const QString &negative,
                                             const QString &positive);
    static QFuture<ButtonAnswer> showThree(const QString &message, const QString &negative, const QString &positive,
                                           const QString &positive2);
    static QFuture<std::optional<QString>> showInput(const QString &title, const QString &hint, const QString &text,
                                                     const QString &negative, const QString &positive);

private:
    static void showLoading(const QString &message = QString());
    static void hideLoading();
    // Hides the overlay on the UI thread (where the callers continue) however the operation ends, and hands on
    // its value, its failure or its cancellation.
    template <class T>
    static QFuture<T> afterLoading(QFuture<T> operation)
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        whenFinished(operation, QCoreApplication::instance(), [promise](QFuture<T> done) {
            hideLoading();
            try {
                if (std::optional<T> value = valueOf(done))
                    promise->addResult(std::move(*value));
                else
                    promise->future().cancel();
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return promise->future();
    }
};
