// A text node showing a date-time through a date and a time pattern, fixed or following a live clock.
#pragma once

#include "ostrel/lv_text_node.h"

#include <QDateTime>

#include <array>

struct DateTimeNodeArgs {
    DateType dateType = DateType::regular;
    std::array<int, 6> offsetTime = {0, 0, 0, 0, 0, 0};
    std::optional<QString> dateFormat = std::nullopt;
    std::optional<QString> timeFormat = std::nullopt;
    // Defaults to the current local time.
    std::optional<QDateTime> time = std::nullopt;
};

class LvDateTimeNode : public LvTextNode {
public:
    // The text shown when the date-time cannot be formatted.
    static constexpr const char16_t *errorText = u"时间错误";

    LvDateTimeNode(const DateTimeNodeArgs &date, const TextNodeStyle &style, std::optional<QSizeF> size = std::nullopt,
                   const LabelNodeArgs &args = {});

    NodeCode code() const override { return NodeCode::datetime; }
    bool canLinkVariable() const override { return false; }
    QString text() const override;
    QString prepareError() const override;

    const QDateTime &dateTime() const { return dateTime_; }
    void setDateTime(const QDateTime &dateTime);
    const std::optional<QString> &dateFormat() const { return dateFormat_; }
    void setDateFormat(const std::optional<QString> &pattern);
    const std::optional<QString> &timeFormat() const { return timeFormat_; }
    void setTimeFormat(const std::optional<QString> &pattern);

    // A tick of the live clock: shows the tick shifted by offsetTime (live nodes only).
    void onReadTimerUpdate(const QDateTime &tick);
    // The tick's local calendar fields plus offsets (years, months, days, hours, minutes, seconds);
    // out-of-range fields carry into the next larger field as the calendar does.
    static QDateTime addCalendarOffsets(const QDateTime &tick, const std::array<int, 6> &offsets);

    bool isEqualJson(const nlohmann::ordered_json &json, const std::vector<std::string> &ignoreKeys = {}) const override;
    nlohmann::ordered_json toJson() const override;

    DateType dateType;
    std::array<int, 6> offsetTime;

private:
    std::optional<QString> formatted() const;

    std::optional<QString> dateFormat_;
    std::optional<QString> timeFormat_;
    QDateTime dateTime_;
};
