// A shown host window with the overlay manager on it, English texts, the application's folders in a
// temporary root, and every toast caught.
#pragma once

#include "app/generated/app_translation.h"
#include "app/utils/cache/cache_helper.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_dialog_card.h"
#include "design/bn_toast_widget.h"
#include "design/design_translation.h"
#include "design/overlay_fixture.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTimer>

class DialogFixture : public OverlayFixture {
protected:
    void SetUp() override
    {
        static QTemporaryDir root;
        if (!CacheHelper::isInitialized())
            CacheHelper::initUnder(root.path());
        OverlayFixture::SetUp();
        DesignTranslation::install([](const QString &key) {
            return AppTranslation::find(AppTranslation::translations(), QStringLiteral("en_US"), key);
        });
        toastWatch = QObject::connect(&overlays(), &OverlayManager::overlaysChanged, [this] {
            auto *toast = qobject_cast<BNToastWidget *>(overlays().toastView());
            if (toast && toast != lastToast) {
                lastToast = toast;
                toasts << toast->text();
            }
        });
    }
    void TearDown() override
    {
        QObject::disconnect(toastWatch);
        DesignTranslation::install({});
        OverlayFixture::TearDown();
    }

    static QString en(const char *key) { return DesignTranslation::tr(QString::fromLatin1(key)); }

    // The newest dialog's own view, inside the kit's card.
    template <class T>
    T *top()
    {
        QWidget *view = overlays().topView();
        if (auto *card = qobject_cast<BNDialogCard *>(view))
            view = card->view();
        return qobject_cast<T *>(view);
    }

    // Runs an event loop of its own, not polled turns: what an overlay leaves to deleteLater is deleted only
    // where an event loop runs.
    template <class T>
    static void waitFor(const QFuture<T> &future, int ms = 60000)
    {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        if (!future.isFinished())
            loop.exec();
        settle();
    }

    QStringList toasts;
    QPointer<QWidget> lastToast;
    QMetaObject::Connection toastWatch;
};
