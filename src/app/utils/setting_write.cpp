#include "app/utils/setting_write.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/write_failure.h"
#include "app/utils/locale_text_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingWrite, "tagwell.settings")

namespace {

// What keeps the settings from their file, and that the change is not kept. Both stores of settings lie in
// the support folder, so what keeps one from being written keeps the other too.
QString notKept()
{
    const QString store = CacheHelper::isInitialized()
                              ? QDir(CacheHelper::filePath()).filePath(QStringLiteral("preferences.json"))
                              : QString();
    const WriteFailure::Cause cause = store.isEmpty() ? WriteFailure::Cause::unknown : WriteFailure::examine(store);
    return WriteFailure::saveFailed(cause, LocaleTextUtil::text("failure_not_kept_setting"));
}

} // namespace

namespace SettingWrite {

bool logged(bool kept, const char *what)
{
    if (!kept)
        qCWarning(lcSettingWrite).noquote() << "could not keep" << what;
    return kept;
}

bool told(bool kept, const char *what)
{
    if (!logged(kept, what))
        AppOverlay::toast(notKept());
    return kept;
}

void undone(const QStringList &keys)
{
    qCWarning(lcSettingWrite).noquote() << "could not keep" << keys.join(QStringLiteral(", "));
    AppOverlay::toast(notKept());
}

void logged(const QFuture<bool> &kept, const char *what)
{
    QFuture<bool>(kept).then(qApp, [what](bool answered) { logged(answered, what); });
}

} // namespace SettingWrite
