#include "vevuzevido/views/edit_views/time_edits.h"

#include "vevuzevido/state/mivora_config.h"

namespace time_edits_detail {

constexpr int kMinYear = 1900;
constexpr int kMaxYear = 3000;

std::optional<QString> patternOf(const QStringList &patterns, int index)
{
    if (index <= 0 || index >= patterns.size())
        return std::nullopt;
    return patterns[index];
}

bool hasPattern(const std::optional<QString> &pattern)
{
    return pattern && !pattern->isEmpty();
}

} // namespace time_edits_detail

void TimeEdits::toggleLive(const Selection &selection)
{
    const Selection live = selection.alive();
    const auto info = live.infoNode();
    if (!info)
        return;
    const DateType type = info->getDateType() == DateType::regular ? DateType::changes : DateType::regular;
    for (const auto &node : live.nodes())
        node->setDateType(type);
    live.apply(EditApplyMode::full);
}

bool TimeEdits::setDateFormat(const Selection &selection, int index, const std::function<void()> &refuse)
{
    using namespace time_edits_detail;
    const Selection live = selection.alive();
    const QStringList offered = MivoraConfig::offeredDateFormats();
    if (index < 0 || index >= offered.size())
        return false;
    const std::optional<QString> pattern = patternOf(offered, index);
    if (!pattern) {
        // Every node must keep at least one pattern, not only the one the panel shows.
        const bool orphan = live.isEmpty() || std::any_of(live.nodes().begin(), live.nodes().end(), [](const auto &n) {
                                return !hasPattern(n->getTimeFormat());
                            });
        if (orphan) {
            if (refuse)
                refuse();
            return false;
        }
    }
    for (const auto &node : live.nodes())
        node->setDateFormat(pattern);
    live.apply(EditApplyMode::full);
    return true;
}

bool TimeEdits::setTimeFormat(const Selection &selection, int index, const std::function<void()> &refuse)
{
    using namespace time_edits_detail;
    const Selection live = selection.alive();
    if (index < 0 || index >= MivoraConfig::timeFormats().size())
        return false;
    const std::optional<QString> pattern = patternOf(MivoraConfig::timeFormats(), index);
    if (!pattern) {
        const bool orphan = live.isEmpty() || std::any_of(live.nodes().begin(), live.nodes().end(), [](const auto &n) {
                                return !hasPattern(n->getDateFormat());
                            });
        if (orphan) {
            if (refuse)
                refuse();
            return false;
        }
    }
    for (const auto &node : live.nodes())
        node->setTimeFormat(pattern);
    live.apply(EditApplyMode::full);
    return true;
}

QString TimeEdits::dateFormatText(const MvGeneralDateTime *node)
{
    const auto pattern = node ? node->getDateFormat() : std::nullopt;
    return time_edits_detail::hasPattern(pattern) ? *pattern : MivoraConfig::dateFormats().first();
}

QString TimeEdits::timeFormatText(const MvGeneralDateTime *node)
{
    const auto pattern = node ? node->getTimeFormat() : std::nullopt;
    return time_edits_detail::hasPattern(pattern) ? *pattern : MivoraConfig::timeFormats().first();
}

int TimeEdits::part(const MvGeneralDateTime *node, Part part)
{
    const auto value = node ? node->getDateTime() : std::nullopt;
    if (!value || !value->isValid())
        return 0;
    switch (part) {
    case Part::year: return value->date().year();
    case Part::month: return value->date().month();
    case Part::day: return value->date().day();
    case Part::hour: return value->time().hour();
    case Part::minute: return value->time().minute();
    case Part::second: return value->time().second();
    }
    return 0;
}

TimeEdits::Range TimeEdits::range(const MvGeneralDateTime *node, Part part)
{
    using namespace time_edits_detail;
    switch (part) {
    case Part::year: return {kMinYear, kMaxYear};
    case Part::month: return {1, 12};
    case Part::day: {
        const auto value = node ? node->getDateTime() : std::nullopt;
        if (!value || !value->isValid())
            return {1, std::nullopt};
        return {1, value->date().daysInMonth()};
    }
    case Part::hour: return {0, 23};
    default: return {0, 59};
    }
}

QDateTime TimeEdits::withPart(const QDateTime &base, Part part, int value)
{
    QDate date = base.date();
    QTime time = base.time();
    int year = date.year();
    int month = date.month();
    int day = date.day();
    switch (part) {
    case Part::year: year = value; break;
    case Part::month: month = value; break;
    case Part::day: day = value; break;
    case Part::hour: time.setHMS(value, time.minute(), time.second(), time.msec()); break;
    case Part::minute: time.setHMS(time.hour(), value, time.second(), time.msec()); break;
    case Part::second: time.setHMS(time.hour(), time.minute(), value, time.msec()); break;
    }
    day = std::clamp(day, 1, QDate(year, month, 1).daysInMonth());
    return QDateTime(QDate(year, month, day), time, base.timeSpec());
}

void TimeEdits::setPart(const Selection &selection, Part part, int value, EditApplyMode mode, const QDateTime &now)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes()) {
        const auto stored = node->getDateTime();
        node->setDateTime(withPart(stored && stored->isValid() ? *stored : now, part, value));
    }
    live.apply(mode);
}

void TimeEdits::setNodesTimeOffset(const Selection &selection, int value, int index)
{
    const Selection live = selection.alive();
    if (index < 0 || index > 5)
        return;
    for (const auto &node : live.nodes()) {
        std::array<int, 6> offsets = node->getOffsetTime();
        offsets[size_t(index)] = value;
        node->setOffsetTime(offsets);
    }
    live.apply(EditApplyMode::live);
}

TimeEdits::Range TimeEdits::offsetRange(int index)
{
    static const int maxima[] = {999, 9999, 99999, 23, 59, 59};
    return {0, maxima[std::clamp(index, 0, 5)]};
}
