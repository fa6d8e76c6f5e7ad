// The options of every system-printer print, as the native print library takes them.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

class BindPrintOptions {
public:
    // Keys in the order they are sent.
    using Options = QList<QPair<QString, QString>>;

    // Equal when the eight fields the application sets are equal, the option lists by content.
    bool operator==(const BindPrintOptions &other) const = default;

    std::uint16_t copies = 0;
    // Tenths of a millimetre.
    std::uint16_t pageWidth = 0;
    std::uint16_t pageHeight = 0;
    Options pageOptions;
    std::uint32_t columnCount = 0;
    // Image dots.
    std::uint32_t columnGap = 0;
    std::uint16_t dotsPerMm = 0;
    Options extraOptions;
};

// Combines the eight fields by exclusive or.
size_t qHash(const BindPrintOptions &options, size_t seed = 0);
