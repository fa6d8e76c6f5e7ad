// The row over the fill pane's inputs: the mode's hint, the scan-and-print and auto-clear switches and
// the way to the scan settings, as the mode and the scanning state call for.
#pragma once

#include "app/bean/app_fun.h"

#include <QWidget>

class BNSwitch;
class QLabel;

class FillActionWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillActionWidget(AppFun tag, QWidget *parent = nullptr);

    BNSwitch *quickPrintSwitch() const { return m_quickPrint; }
    BNSwitch *autoClearSwitch() const { return m_autoClear; }
    QWidget *scanSettingLink() const { return m_scanSetting; }
    QLabel *tip() const { return m_tip; }

private:
    QLabel *m_tip;
    BNSwitch *m_quickPrint = nullptr;
    BNSwitch *m_autoClear = nullptr;
    QWidget *m_scanSetting = nullptr;
};
