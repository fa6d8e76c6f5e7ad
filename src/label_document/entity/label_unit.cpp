/*
 * Defines the two shared unit values and maps a unit type to its value or name, with millimetre as
 * the fallback for whatever is not inch.
 */
#include "label_document/entity/label_unit.h"

QString mvUnitTypeName(MvUnitType type)
{
    return type == MvUnitType::inch ? QStringLiteral("inch") : QStringLiteral("mm");
}

const LabelUnit LabelUnit::mm{MvUnitType::mm, 1, 10, 2};
const LabelUnit LabelUnit::inch{MvUnitType::inch, 0.1, 1, 3};

const LabelUnit &LabelUnit::fromType(MvUnitType type)
{
    return type == MvUnitType::inch ? inch : mm;
}
