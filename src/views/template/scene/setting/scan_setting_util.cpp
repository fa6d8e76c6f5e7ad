/*
 * Holds the edited rows and decides whether the dialog may close with them. Row widgets change
 * their entry by index, and a confirmation hands out the whole list.
 */
#include "views/template/scene/setting/scan_setting_util.h"

#include "app/utils/locale_text_util.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"

#include <QVariant>

#include <algorithm>

ScanSettingUtil::ScanSettingUtil(OverlayManager &overlay, QList<WrapperVariableBean> variables)
    : variables(std::move(variables)), overlay_(overlay)
{
}

void ScanSettingUtil::updateUI()
{
    if (rebuild)
        rebuild();
}

void ScanSettingUtil::onItemSelected(int index)
{
    if (index < 0 || index >= variables.size())
        return;
    // The text stays when the input flips, so a value typed earlier is there again when scanning
    // is switched off.
    variables[index].scanInput = !variables[index].scanInput;
    updateUI();
}

void ScanSettingUtil::notifyTextChanged(int index, const QString &text)
{
    // No updateUI() here: the field already shows the text, and a rebuild per keystroke would
    // replace check boxes for nothing.
    if (index >= 0 && index < variables.size())
        variables[index].text = text;
}

bool ScanSettingUtil::checkScanInputEmpty() const
{
    return std::none_of(variables.begin(), variables.end(), [](const WrapperVariableBean &row) { return row.scanInput; });
}

void ScanSettingUtil::onConfirm()
{
    if (checkScanInputEmpty()) {
        overlay_.showToast(LocaleTextUtil::text(QStringLiteral("hint_scan_var_check")));
        return;
    }
    dismissScanSettingDialog(QVariant::fromValue(variables));
}

void ScanSettingUtil::onCancel()
{
    dismissScanSettingDialog();
}
