// The length-unit panel of the title-bar more menu: millimetres or inches.
#pragma once

#include "app/utils/unit_type.h"

#include <QWidget>

class CustomRadioButton;
class EventBus;

class AppUnitDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 100;
    static constexpr int kPadding = 10;
    static constexpr int kRowGap = 2;

    explicit AppUnitDialog(EventBus &bus, QWidget *parent = nullptr);

    // Stores the unit (also the current one), tells the application through bus and closes the whole more
    // menu.
    static void choose(EventBus &bus, UnitType unit);
    CustomRadioButton *row(UnitType unit) const { return unit == UnitType::mm ? mm_ : inch_; }

private:
    CustomRadioButton *mm_;
    CustomRadioButton *inch_;
};
