#include "app/utils/time_util.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"
#include "ostrel/label_utils.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>

#include <utility>

namespace {

const QString kDateTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

TimeUtil::Clock systemClock()
{
    return {[] { return QDateTime::currentMSecsSinceEpoch(); }, QTimeZone::systemTimeZone()};
}

} // namespace

TimeUtil::Clock &TimeUtil::clock()
{
    static Clock current = systemClock();
    return current;
}

TimeUtil::ClockOverride::ClockOverride(Clock clock) : previous_(std::exchange(TimeUtil::clock(), std::move(clock))) {}

TimeUtil::ClockOverride::~ClockOverride()
{
    TimeUtil::clock() = std::move(previous_);
}

TimeUtil::Clock TimeUtil::fixedClock(qint64 nowMs, const QTimeZone &zone)
{
    return {[nowMs] { return nowMs; }, zone};
}

qint64 TimeUtil::now_timestamp()
{
    return clock().nowMs();
}

QTimeZone TimeUtil::localZone()
{
    return clock().zone;
}

QDateTime TimeUtil::now()
{
    return QDateTime::fromMSecsSinceEpoch(now_timestamp(), localZone());
}

QString TimeUtil::dateTimeFormat(const QString &pattern, const QDateTime &time)
{
    QDateTime local = time;
    // The date formatter writes in the system zone; a replaced zone is carried over as its wall time.
    if (localZone() != QTimeZone::systemTimeZone()) {
        const QDateTime wall = time.toTimeZone(localZone());
        local = QDateTime(wall.date(), wall.time());
    }
    return LabelUtils::dateTimeFormat(pattern, local).value_or(QString());
}

QString TimeUtil::time_yyyy_MM_dd_HH_mm_ss(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, localZone()).toString(kDateTimePattern);
}

QString TimeUtil::now_yyyy_MM_dd_HH_mm_ss()
{
    return time_yyyy_MM_dd_HH_mm_ss(now_timestamp());
}

std::optional<QDateTime> TimeUtil::parse(const QString &text, const QTimeZone &zone)
{
    QString iso = text.trimmed();
    if (iso.size() > 10 && iso[10] == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(iso, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        parsed = QDateTime(date, QTime(0, 0));
    }
    // A text without a zone reads as local time; give it the wanted zone instead, keeping its wall time.
    if (parsed.timeSpec() == Qt::LocalTime)
        parsed = QDateTime(parsed.date(), parsed.time(), zone);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

QString TimeUtil::time_yyyy_MM_dd(const QString &text)
{
    if (text.isEmpty())
        return {};
    const auto time = parse(text, localZone());
    return time ? time->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TimeUtil::changeUtcStrToLocalStr(const QString &text)
{
    if (text.isEmpty())
        return text;
    const auto utc = parse(text, QTimeZone::utc());
    if (!utc)
        return text;
    return utc->toTimeZone(localZone()).toString(kDateTimePattern);
}

QString TimeUtil::now_yyyyMMdd()
{
    return now().toString(QStringLiteral("yyyyMMdd"));
}

QString TimeUtil::now_yyyy1MM1dd()
{
    return now().toString(QStringLiteral("yyyy/MM/dd"));
}

QString TimeUtil::date_time_yyyy_MM_dd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

qint64 TimeUtil::timestamp(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Digits below the millisecond are cut, not rounded, so the result is the floor of the instant.
    static const QRegularExpression subMillisecond(QStringLiteral("(\\.\\d{3})\\d+"));
    const auto time = parse(QString(text).replace(subMillisecond, QStringLiteral("\\1")), localZone());
    return time ? time->toMSecsSinceEpoch() : 0;
}

QString TimeUtil::shownDate(const QDate &date)
{
    return QLocale(LocaleUtil::getLocaleCode()).toString(date, QLocale::ShortFormat);
}

QString TimeUtil::shownDateTime(const QString &localText)
{
    const auto time = parse(localText, localZone());
    if (!time)
        return localText;
    const QLocale locale(LocaleUtil::getLocaleCode());
    // A date alone stays a date.
    if (localText.trimmed().size() <= 10)
        return locale.toString(time->date(), QLocale::ShortFormat);
    return locale.toString(QDateTime(time->date(), time->time()), QLocale::ShortFormat);
}

QString TimeUtil::now_weekDay()
{
    static const std::array<const char *, 7> keys = {"weekday_monday",   "weekday_tuesday", "weekday_wednesday",
                                                     "weekday_thursday", "weekday_friday",  "weekday_saturday",
                                                     "weekday_sunday"};
    const QString key = QString::fromLatin1(keys[size_t(now().date().dayOfWeek() - 1)]);
    return AppTranslation::text(key, LocaleUtil::getLocaleCode());
}
