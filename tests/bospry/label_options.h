// The options of a label of 50 x 30 mm at 12 dots per millimetre in one column, as the system printers' road
// sends them, for the tests of the print library bridge.
#pragma once

#include "app/bean/bind_print_options.h"

namespace bospry_labels {

inline BindPrintOptions label50x30()
{
    BindPrintOptions options;
    options.copies = 1;
    options.pageWidth = 500;
    options.pageHeight = 300;
    options.pageOptions = {{QStringLiteral("enable_custom_page_size"), QStringLiteral("true")},
                           {QStringLiteral("enable_auto_rotate"), QStringLiteral("false")}};
    options.columnCount = 1;
    options.columnGap = 24;
    options.dotsPerMm = 12;
    options.extraOptions = {{QStringLiteral("debug"), QStringLiteral("false")}};
    return options;
}

// With the grouping a print of several labels sends: up to twenty pages a group, each label's copies together.
inline BindPrintOptions label50x30Grouped()
{
    BindPrintOptions options = label50x30();
    options.extraOptions.append({QStringLiteral("max_group_count"), QStringLiteral("20")});
    options.extraOptions.append({QStringLiteral("column_duplicate_mode"), QStringLiteral("aabbcc")});
    return options;
}

} // namespace bospry_labels
