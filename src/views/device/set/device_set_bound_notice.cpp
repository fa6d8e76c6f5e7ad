#include "views/device/set/device_set_bound_notice.h"

#include "app/utils/locale_text_util.h"

std::optional<QString> DeviceSetBoundNotice::said(const QString &typed, const QString &left)
{
    if (typed.isEmpty() || typed == left)
        return std::nullopt;
    const bool above = typed.toDouble() > left.toDouble();
    return LocaleTextUtil::text(above ? QStringLiteral("hint_number_at_most") : QStringLiteral("hint_number_at_least"))
        .arg(left);
}
