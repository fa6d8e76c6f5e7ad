/*
 * Hashes print options in step with operator==: equal options give equal hashes.
 */
#include "app/bean/bind_print_options.h"

#include <QHash>

size_t qHash(const BindPrintOptions &options, size_t seed)
{
    // Exclusive or ignores position, so 400 by 300 and 300 by 400 hash alike; operator== still
    // tells them apart.
    return ::qHash(options.copies, seed) ^ ::qHash(options.pageWidth, seed) ^ ::qHash(options.pageHeight, seed) ^
           qHashRange(options.pageOptions.cbegin(), options.pageOptions.cend(), seed) ^
           ::qHash(options.columnCount, seed) ^ ::qHash(options.columnGap, seed) ^ ::qHash(options.dotsPerMm, seed) ^
           qHashRange(options.extraOptions.cbegin(), options.extraOptions.cend(), seed);
}
