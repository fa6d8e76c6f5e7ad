#include "vevuzevido/state/mv_editor_units.h"

#include "vevuzevido/state/mivora_controller.h"

double MvEditorUnits::mmToPt(const MivoraController &controller, double mm)
{
    return MvUnitUtil::mmToPt(controller.unitScale, mm);
}

double MvEditorUnits::inchToPt(const MivoraController &controller, double inch)
{
    return MvUnitUtil::inchToPt(controller.unitScale, inch);
}

double MvEditorUnits::typeToPt(const MivoraController &controller, double value)
{
    return MvUnitUtil::typeToPt(controller.unitScale, controller.unit, value);
}

double MvEditorUnits::ptToMM(const MivoraController &controller, double pt, int precision)
{
    return MvUnitUtil::ptToMM(controller.unitScale, pt, precision);
}

double MvEditorUnits::ptToInch(const MivoraController &controller, double pt, int precision)
{
    return MvUnitUtil::ptToInch(controller.unitScale, pt, precision);
}

double MvEditorUnits::ptToType(const MivoraController &controller, double pt, std::optional<int> precision)
{
    return MvUnitUtil::ptToType(controller.unitScale, controller.unit, pt, precision);
}

QString MvEditorUnits::ptToTypeUnit(const MivoraController &controller, double pt)
{
    return MvUnitUtil::ptToTypeUnit(controller.unitScale, controller.unit, pt);
}

QString MvEditorUnits::mmToTypeUnitSize(const MivoraController &controller, int precision, double widthMm,
                                     double heightMm)
{
    return MvUnitUtil::mmToTypeUnitSize(controller.unit, precision, widthMm, heightMm);
}
