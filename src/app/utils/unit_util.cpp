#include "app/utils/unit_util.h"

#include "vevuzevido/entity/mv_unit_util.h"

double UnitUtil::mm(double inches)
{
    // Written with 2 decimals and read back, as the lengths shown to the user are.
    return QString::number(inches * MvUnitUtil::mmInchScale, 'f', 2).toDouble();
}

QString UnitUtil::decimal0(double value)
{
    QString text = MvUnitUtil::numberText(value);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
