// Toasts and the loading overlay as model code reaches them: the application points these at the kit's
// overlay manager, tests at their own recorders; with nothing set a toast goes to the debug output.
#pragma once

#include <QFuture>
#include <QString>

#include <functional>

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
        return operation.then([](QFuture<T> done) {
            hideLoading();
            return done.result();
        });
    }
    static void setLoadingHooks(std::function<void()> show, std::function<void()> hide);

private:
    static void showLoading();
    static void hideLoading();
};
