// What the date/time section writes into the selected date/time nodes and time barcodes.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "vevuzevido/views/edit_views/edit_selection.h"
#include "label_document/nodes/mv_general_date_time.h"

#include <QDateTime>

#include <functional>

class TimeEdits {
public:
    using Selection = EditSelection<MvGeneralDateTime>;
    enum class Part { year, month, day, hour, minute, second };
    struct Range {
        int minimum;
        std::optional<int> maximum;
    };

    // Live when the top-most node is fixed, fixed otherwise, for every node.
    static void toggleLive(const Selection &selection);
    // Entry `index` of the date patterns as offered (MivoraConfig::offeredDateFormats), or of the time
    // patterns, 0 meaning none. Refused, with `refuse` called and
    // nothing written, when a selected node would be left with neither pattern. Answers whether it was
    // written.
    static bool setDateFormat(const Selection &selection, int index, const std::function<void()> &refuse);
    static bool setTimeFormat(const Selection &selection, int index, const std::function<void()> &refuse);
    // The menus' current entries: the pattern or "edit_none".
    static QString dateFormatText(const MvGeneralDateTime *node);
    static QString timeFormatText(const MvGeneralDateTime *node);

    // Fixed fields. The shown part, 0 without a node or date-time.
    static int part(const MvGeneralDateTime *node, Part part);
    static Range range(const MvGeneralDateTime *node, Part part);
    // Every node's date-time with the one part replaced; a node without one starts from `now`. The day is
    // kept within the month, so a month or year change never runs into the following month.
    static void setPart(const Selection &selection, Part part, int value, EditApplyMode mode,
                        const QDateTime &now = QDateTime::currentDateTime());
    static QDateTime withPart(const QDateTime &base, Part part, int value);

    // Live offsets: entry `index` (years, months, days, hours, minutes, seconds) of every node.
    static void setNodesTimeOffset(const Selection &selection, int value, int index);
    static Range offsetRange(int index);
};
