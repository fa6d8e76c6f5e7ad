// A number row of the printer settings: whole millimetres, or inches with two decimals, by the display unit.
#pragma once

#include <QWidget>

class BNTextController;

class DeviceSetInput : public QWidget {
    Q_OBJECT
public:
    // min and max are in the shown unit; the controller belongs to the settings controller.
    DeviceSetInput(double min, double max, BNTextController *controller, const QString &title,
                   QWidget *parent = nullptr);

    // The cell built for the unit: a DeviceSetInputInt or a DeviceSetInputDouble.
    QWidget *cell() const { return cell_; }

private:
    QWidget *cell_;
};
