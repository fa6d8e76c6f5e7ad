// Unit conversions at an editor's unit scale and display unit.
#pragma once

#include "label_document/entity/mv_unit_util.h"

#include <QString>

#include <optional>

class MivoraController;

class MvEditorUnits {
public:
    static double mmToPt(const MivoraController &controller, double mm);
    static double inchToPt(const MivoraController &controller, double inch);
    static double typeToPt(const MivoraController &controller, double value);
    static double ptToMM(const MivoraController &controller, double pt, int precision = MvUnitUtil::defaultPrecision);
    static double ptToInch(const MivoraController &controller, double pt, int precision);
    static double ptToType(const MivoraController &controller, double pt, std::optional<int> precision = {});
    static QString ptToTypeUnit(const MivoraController &controller, double pt);
    static QString mmToTypeUnitSize(const MivoraController &controller, int precision, double widthMm,
                                    double heightMm);
};
