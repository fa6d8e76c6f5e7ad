/*
 * Computes the text of a label node on demand from a stored date-time and two optional patterns.
 * Each setter ignores an equal value; otherwise it stores the new one first and then calls
 * checkTextAngleOffset. On live nodes a clock tick goes through addCalendarOffsets into
 * setDateTime, so the stored and exported date-time is already the shifted one.
 */
#include "ostrel/lv_date_time_node.h"

#include "ostrel/label_json_util.h"

#include "ostrel/label_utils.h"

#include <nlohmann/json.hpp>

namespace lv_date_time_node_detail {

// Rounds towards minus infinity, while C++ division rounds towards zero: -600 / 86400 is 0, but
// this gives -1. With a positive b the remainder left to the caller is therefore never negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The default box: the sample text in the node's size and weight, whatever its patterns.
QSizeF sampleSize(const TextNodeStyle &style)
{
    LvTextStyle sample;
    sample.fontSize = style.fontSize;
    sample.bold = style.bold;
    sample.italic = style.italic;
    sample.family = QString::fromLatin1(LvFontFamily::defaultFamilyAsset);
    return LabelUtils::getTextSize(sample, QStringLiteral("yyyy年MM月dd日\nHH:mm:ss"));
}

} // namespace lv_date_time_node_detail

// The base class gets an empty text because text() is computed, and the sample size only when the
// caller gives no size.
LvDateTimeNode::LvDateTimeNode(const DateTimeNodeArgs &date, const TextNodeStyle &style, std::optional<QSizeF> size,
                               const LabelNodeArgs &args)
    : LvTextNode(QString(), style, size ? size : std::optional<QSizeF>(lv_date_time_node_detail::sampleSize(style)), args),
      dateType(date.dateType), offsetTime(date.offsetTime), dateFormat_(date.dateFormat), timeFormat_(date.timeFormat),
      dateTime_(date.time.value_or(QDateTime::currentDateTime()))
{
}

std::optional<QString> LvDateTimeNode::formatted() const
{
    return LabelUtils::dateTimeFormat(LabelUtils::dateFormatCompose(dateFormat_, timeFormat_), dateTime_);
}

QString LvDateTimeNode::text() const
{
    return formatted().value_or(QString::fromUtf16(errorText));
}

QString LvDateTimeNode::prepareError() const
{
    // A date that cannot be formatted is reported before anything the base class checks.
    if (!formatted())
        return QStringLiteral("date-time node %1: the date cannot be formatted with \"%2\"")
            .arg(key, LabelUtils::dateFormatCompose(dateFormat_, timeFormat_));
    return LvTextNode::prepareError();
}

void LvDateTimeNode::setDateTime(const QDateTime &dateTime)
{
    if (dateTime == dateTime_)
        return;
    dateTime_ = dateTime;
    checkTextAngleOffset();
}

void LvDateTimeNode::setDateFormat(const std::optional<QString> &pattern)
{
    if (pattern == dateFormat_)
        return;
    dateFormat_ = pattern;
    checkTextAngleOffset();
}

void LvDateTimeNode::setTimeFormat(const std::optional<QString> &pattern)
{
    if (pattern == timeFormat_)
        return;
    timeFormat_ = pattern;
    checkTextAngleOffset();
}

void LvDateTimeNode::onReadTimerUpdate(const QDateTime &tick)
{
    if (dateType != DateType::changes)
        return;
    // The offsets are applied to the fresh tick, not to dateTime_, so they do not add up from tick
    // to tick.
    setDateTime(addCalendarOffsets(tick, offsetTime));
}

QDateTime LvDateTimeNode::addCalendarOffsets(const QDateTime &tick, const std::array<int, 6> &offsets)
{
    using lv_date_time_node_detail::floorDiv;
    const QDate day = tick.date();
    const QTime time = tick.time();
    // Years and months form one count with January as 0: January 2024 minus one month is 24287,
    // which splits into year 2023 and month 12.
    const std::int64_t months = std::int64_t(day.year()) * 12 + (day.month() - 1) + offsets[0] * 12LL + offsets[1];
    const int year = int(floorDiv(months, 12));
    const int month = int(months - std::int64_t(year) * 12) + 1;
    // Clock fields may leave the day in either direction: 00:10 minus 20 minutes is -600 seconds,
    // so dayCarry is -1 and 85800 seconds remain, 23:50 of the day before.
    const std::int64_t seconds = std::int64_t(time.hour() + offsets[3]) * 3600
                                 + std::int64_t(time.minute() + offsets[4]) * 60 + time.second() + offsets[5];
    const std::int64_t dayCarry = floorDiv(seconds, 86400);
    // Counting days from the first of the month avoids an invalid date: 31 January 2023 plus one
    // month is 1 February plus 30 days, 3 March.
    const QDate date = QDate(year, month, 1).addDays(std::int64_t(day.day()) - 1 + offsets[2] + dayCarry);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(seconds - dayCarry * 86400) * 1000));
}

bool LvDateTimeNode::isEqualJson(const nlohmann::ordered_json &json, const std::vector<std::string> &ignoreKeys) const
{
    std::vector<std::string> keys = ignoreKeys;
    // The text follows from the other fields, and on a live node the date-time moves with the
    // clock, so neither counts as a difference.
    keys.emplace_back("text");
    if (dateType == DateType::changes)
        keys.emplace_back("date_time");
    return LvTextNode::isEqualJson(json, keys);
}

nlohmann::ordered_json LvDateTimeNode::toJson() const
{
    nlohmann::ordered_json json = LvTextNode::toJson();
    json["date_format"] = LabelJsonUtil::textOrNull(dateFormat_);
    json["time_format"] = LabelJsonUtil::textOrNull(timeFormat_);
    json["date_type"] = enumName(dateType).toStdString();
    json["offset_time"] = offsetTime;
    json["date_time"] = dateTime_.toMSecsSinceEpoch();
    return json;
}
