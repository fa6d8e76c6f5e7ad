// The row over the fill pane's inputs: the mode's hint, the scan-and-print and auto-clear switches and
// the way to the scan settings, as the mode and the scanning state call for.
#pragma once

#include "app/bean/app_fun.h"

#include <QWidget>

class BNSwitch;
class FillLogic;
class QLabel;

class FillActionWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillActionWidget(FillLogic *logic, QWidget *parent = nullptr);

    BNSwitch *quickPrintSwitch() const { return quickPrint_; }
    BNSwitch *autoClearSwitch() const { return autoClear_; }
    QWidget *scanSettingLink() const { return scanSetting_; }
    QLabel *tip() const { return tip_; }

private:
    QLabel *tip_;
    BNSwitch *quickPrint_ = nullptr;
    BNSwitch *autoClear_ = nullptr;
    QWidget *scanSetting_ = nullptr;
};
