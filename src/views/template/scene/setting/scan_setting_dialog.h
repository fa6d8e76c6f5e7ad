// The fill page's scan settings: per variable, the scanner's input or a fixed value. Confirming closes
// with the edited rows; cancelling or closing gives none.
#pragma once

#include "views/template/scene/setting/scan_setting_util.h"

#include <QList>
#include <QWidget>

class BNButton;
class QVBoxLayout;
class ScanVariableWidget;

class OverlayManager;

class ScanSettingDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 566;
    static constexpr int kHeight = 438;

    ScanSettingDialog(OverlayManager &overlay, QList<WrapperVariableBean> variables, QWidget *parent = nullptr);
    ~ScanSettingDialog() override;

    // Lets the dialog registry open this dialog under "ScanSetting" with a QVariant holding
    // QList<WrapperVariableBean>, which is also what a confirmation gives back.
    static void installPage(OverlayManager &overlay);

    ScanSettingUtil &util() { return util_; }
    const QList<ScanVariableWidget *> &rows() const { return rows_; }
    BNButton *cancelButton() const { return cancel_; }
    BNButton *sureButton() const { return sure_; }

private:
    void rebuild();

    ScanSettingUtil util_;
    QList<ScanVariableWidget *> rows_;
    BNButton *cancel_;
    BNButton *sure_;
};
