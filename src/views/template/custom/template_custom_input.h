// The number cells of the label setup dialog: whole numbers, decimals, and the length cell that is one
// or the other by the display unit (whole millimetres, or inches with two decimals).
#pragma once

#include "views/template/custom/template_custom_number_cell.h"

class TemplateCustomInputInt : public TemplateCustomNumberCell {
    Q_OBJECT
public:
    TemplateCustomInputInt(qint64 min, qint64 max, bool showUnit, const QString &title, const QString &hint,
                           int maxLength, BNTextController *controller, std::function<void()> onChange,
                           QWidget *parent = nullptr);
};

// Always shows the unit name.
class TemplateCustomInputDouble : public TemplateCustomNumberCell {
    Q_OBJECT
public:
    TemplateCustomInputDouble(double min, double max, const QString &title, const QString &hint, int maxLength,
                              BNTextController *controller, std::function<void()> onChange,
                              QWidget *parent = nullptr);
};

class TemplateCustomInput : public QWidget {
    Q_OBJECT
public:
    // min and max in the display unit; millimetre cells drop their fractions.
    TemplateCustomInput(double min, double max, int inchMaxLength, int mmMaxLength, BNTextController *controller,
                        const QString &title, const QString &hint, std::function<void()> onChange,
                        QWidget *parent = nullptr);

    TemplateCustomNumberCell *cell() const { return cell_; }

private:
    TemplateCustomNumberCell *cell_;
};
