// The choices of the scan settings dialog: per input row of the fill page, whether the scanner supplies
// the variable or a fixed value typed here does.
#pragma once

#include "views/fill/wrapper_variable_bean.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

class OverlayManager;

class ScanSettingUtil {
public:
    // A confirm without a scanned variable is refused with a toast on overlay.
    explicit ScanSettingUtil(OverlayManager &overlay, QList<WrapperVariableBean> variables = {});

    QList<WrapperVariableBean> variables;
    // Rebuilds the dialog while it is shown.
    std::function<void()> rebuild;

    void updateUI();
    void onItemSelected(int index);
    void notifyTextChanged(int index, const QString &text);
    bool checkScanInputEmpty() const;
    // Closes the dialog with the rows, unless no row takes the scanner's input.
    void onConfirm();
    void onCancel();

private:
    OverlayManager &overlay_;
};

// The dialog's record and result travel as a QVariant holding this list.
Q_DECLARE_METATYPE(QList<WrapperVariableBean>)
