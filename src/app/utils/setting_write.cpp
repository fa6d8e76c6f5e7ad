#include "app/utils/setting_write.h"

#include "app/utils/app_overlay.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingWrite, "tagwell.settings")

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
        AppOverlay::toastKey(QStringLiteral("failure_save"));
    return kept;
}

void undone(const QStringList &keys)
{
    qCWarning(lcSettingWrite).noquote() << "could not keep" << keys.join(QStringLiteral(", "));
    AppOverlay::toastKey(QStringLiteral("failure_save"));
}

void logged(const QFuture<bool> &kept, const char *what)
{
    QFuture<bool>(kept).then(qApp, [what](bool answered) { logged(answered, what); });
}

} // namespace SettingWrite
