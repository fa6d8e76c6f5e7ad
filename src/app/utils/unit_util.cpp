/*
 * Converts lengths through a two-decimal text and back, so that a computed inch value equals the
 * number a user reads; the local functions ask for the chosen unit at call time.
 */
#include "app/utils/unit_util.h"

#include "app/utils/cache/cache_util.h"
#include "label_document/entity/mv_unit_util.h"

#include <cmath>

double UnitUtil::mm(double inches)
{
    // Written with 2 decimals and read back, as the lengths shown to the user are.
    return QString::number(inches * MvUnitUtil::mmInchScale, 'f', 2).toDouble();
}

QString UnitUtil::decimal0(double value)
{
    return MvUnitUtil::decimal0(value);
}

double UnitUtil::inch(double mm)
{
    return QString::number(mm / MvUnitUtil::mmInchScale, 'f', 2).toDouble();
}

int UnitUtil::round1(double value)
{
    return int(std::round(QString::number(value, 'f', 1).toDouble()));
}

bool UnitUtil::isInch()
{
    return CacheUtil::getUnit() == UnitType::inch;
}

QString UnitUtil::localName()
{
    return isInch() ? QStringLiteral("inch") : QStringLiteral("mm");
}

// The millimetre branch drops decimals, so 49.6 gives 50, while the inch branch keeps two.
double UnitUtil::local(double mm)
{
    return isInch() ? inch(mm) : std::round(mm);
}

QString UnitUtil::localString(double mm)
{
    return decimal0(local(mm));
}

// Width and height are rounded separately, and the unit is named once, after the height.
QString UnitUtil::localSizeString(double width, double height)
{
    return localString(width) + u'*' + localString(height) + localName();
}

QString UnitUtil::localUnitString()
{
    return localString(10) + localName();
}
