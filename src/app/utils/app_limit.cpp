#include "app/utils/app_limit.h"

#include <algorithm>

int AppLimit::templateImageRatio(const QSizeF &sizeMm)
{
    const double longer = std::max(sizeMm.width(), sizeMm.height());
    if (longer > 800)
        return 3;
    if (longer > 600)
        return 6;
    if (longer > 400)
        return 9;
    return 12;
}

double AppLimit::templateImageRadius(const QSizeF &sizeMm)
{
    return std::min(sizeMm.width(), sizeMm.height()) / 50 * 8;
}
