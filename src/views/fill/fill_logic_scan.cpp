// Scanner input: which row a scan fills, the scan settings, the goods look-up and the automatic print.
#include "views/fill/fill_logic.h"

#include "app/net/net_client.h"
#include "app/utils/user_util.h"
#include "async/future_await.h"
#include "vevuzevido/state/mivora_controller.h"
#include "views/dialog/dialog_registry.h"
#include "views/fill/match_bean.h"
// The scan settings dialog declares how its list of rows travels in a QVariant.
#include "views/template/scene/setting/scan_setting_util.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

const char *const kScanMatchPath = "/api/v1/goods/scan-match";
// Goods codes of the home market start with this prefix.
const char *const kGoodsPrefix = "69";

} // namespace

// The scan_fill mode counts only with quick print on. Without it a scan still fills its row, but
// gunInputSubmit stops there: no look-up, no next row, no print.
bool FillLogic::isScanning() const
{
    return state_.fillFun == AppFun::scan_gun || (state_.fillFun == AppFun::scan_fill && state_.quickPrint);
}

// Also true when there are no rows at all, as none_of holds for an empty list.
bool FillLogic::checkScanInputEmpty() const
{
    return std::none_of(state_.variableRows.cbegin(), state_.variableRows.cend(),
                        [](const WrapperVariableBean &row) { return row.scanInput; });
}

// Gives the first scanner row without text: if row 0 is filled, row 1 is not a scanner row and row
// 2 is empty, the result is 2. The value -1 means either that no such row is left or that the page
// is not scanning.
int FillLogic::getNextInputIndex() const
{
    if (!isScanning())
        return -1;
    for (int at = 0; at < state_.variableRows.size(); ++at) {
        const WrapperVariableBean &row = state_.variableRows.at(at);
        // A missing text and an empty one both count as unfilled: scanSetting resets the text,
        // while clearAllContents stores an empty string.
        if (row.scanInput && (!row.text || row.text->isEmpty()))
            return at;
    }
    return -1;
}

void FillLogic::resetIndex()
{
    if (!isScanning())
        return;
    const int next = getNextInputIndex();
    // With no row left to fill the index becomes empty, and acceptScan then drops further scans.
    state_.scanRowIndex = next < 0 ? std::nullopt : std::optional<int>(next);
    notify();
}

QFuture<void> FillLogic::toNextInput()
{
    // A negative index is taken as "all filled" and prints. Outside scan mode it is negative too,
    // so gunInputSubmit and scanSetting check isScanning before they get here.
    const int next = getNextInputIndex();
    if (next < 0) {
        co_await onSend();
        co_return;
    }
    state_.scanRowIndex = next;
    notify();
}

QFuture<void> FillLogic::scanSetting()
{
    if (!isScanning() || checkScanSettingDialog())
        co_return;
    QPointer<FillLogic> self(this);
    QList<WrapperVariableBean> copies;
    for (const WrapperVariableBean &row : state_.variableRows)
        copies << row.copyNew();
    // The dialog gets copies, and the page's list is replaced only once a usable answer is back.
    // Any other answer just sets the scan row again.
    const QVariant answer = co_await showScanSettingDialog(QVariant::fromValue(copies));
    if (!self)
        co_return;
    if (!answer.isValid() || !answer.canConvert<QList<WrapperVariableBean>>()) {
        resetIndex();
        co_return;
    }
    QList<WrapperVariableBean> rows = answer.value<QList<WrapperVariableBean>>();
    // Scanner rows start empty under the new settings, while the other rows keep the text that
    // came back from the dialog.
    for (WrapperVariableBean &row : rows)
        if (row.scanInput)
            row.text.reset();
    state_.variableRows = rows;
    // Marks the rows as changed, so a label still printing that fails does not put its old texts
    // back over the new settings.
    ++rowEdits_;
    emit rowsChanged();
    if (state_.labelController)
        for (const WrapperVariableBean &row : std::as_const(state_.variableRows))
            if (row.variableLink)
                state_.labelController->updateVariableValue(row.variableLink->variable, row.text.value_or(QString()));
    co_await toNextInput();
}

QFuture<void> FillLogic::changeQuickPrint(bool value)
{
    if (value == state_.quickPrint)
        co_return;
    QPointer<FillLogic> self(this);
    // Must be set before scanSetting: in scan_fill mode isScanning reads this flag, and the dialog
    // would not open without it.
    state_.quickPrint = value;
    if (value)
        co_await scanSetting();
    if (self)
        notify();
}

void FillLogic::onPointer(bool inside)
{
    // The pane is told of every enter and leave, also the ones its own rebuilds set off: only a change
    // rebuilds it.
    const bool pointerInside = UserUtil::isLogin() && inside;
    // A signed-out user counts as outside, so signing out and then moving the pointer also ends
    // the scanning.
    if (pointerInside == state_.pointerInside)
        return;
    state_.pointerInside = pointerInside;
    notify();
}

QFuture<void> FillLogic::acceptScan(const QString &text, bool shown)
{
    const AppFun fun = state_.fillFun;
    if (!UserUtil::isLogin() || (fun != AppFun::scan_gun && fun != AppFun::scan_fill) || !state_.pointerInside
        || state_.rowFocused || text.isEmpty() || !shown)
        co_return;
    if (fun == AppFun::scan_gun && checkScanInputEmpty())
        co_return;
    // The row list may have been replaced since the index was set, so the range is checked before
    // the index is used.
    if (!state_.fillTemplate || !state_.scanRowIndex || *state_.scanRowIndex < 0
        || *state_.scanRowIndex >= state_.variableRows.size())
        co_return;
    co_await gunInputSubmit(*state_.scanRowIndex, text);
}

QFuture<void> FillLogic::gunInputSubmit(int index, QString text)
{
    if (index < 0 || index >= state_.variableRows.size())
        co_return;
    state_.variableRows[index].text = text;
    notifyTextChanged(index, text);
    emit rowsChanged();
    if (!isScanning())
        co_return;
    // A scan such as 6901 is looked up first and may fill several rows; one such as 1234 goes
    // straight on to the next row.
    if (text.startsWith(QLatin1String(kGoodsPrefix)))
        co_await loadScanInfo(text, index);
    else
        co_await toNextInput();
}

// Goes on whether or not the look-up found anything; its result is not used. The text is taken by
// value because a coroutine's reference parameter could dangle after a suspension.
QFuture<void> FillLogic::loadScanInfo(QString text, int index)
{
    QPointer<FillLogic> self(this);
    co_await showLoading(netScanInfo(text, index));
    if (self)
        co_await toNextInput();
}

QFuture<bool> FillLogic::netScanInfo(QString text, int index)
{
    if (state_.variableRows.isEmpty())
        co_return false;
    QPointer<FillLogic> self(this);
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    // One name per row, in row order; a row without a variable sends an empty name.
    for (const WrapperVariableBean &row : std::as_const(state_.variableRows))
        names.push_back(row.variableLink ? row.variableLink->variable.toStdString() : std::string());
    const nlohmann::ordered_json body = {
        {"content", text.toStdString()},
        {"variables", names},
        {"template_id", state_.fillTemplate ? state_.fillTemplate->id.toStdString() : std::string()},
    };
    const std::optional<MatchBean> answer = co_await netClient().post<MatchBean>(
        QString::fromLatin1(kScanMatchPath), body,
        [](const nlohmann::ordered_json &data) { return MatchBean::fromJson(data); });
    if (!self)
        co_return false;
    // A failed request is handled as a default MatchBean, so there is one path for "no answer" and
    // "no match".
    co_return applyMatch(answer.value_or(MatchBean()), index);
}

bool FillLogic::applyMatch(const MatchBean &match, int scannedIndex)
{
    const auto hasValue = [](const CommodityBean &entry) { return !entry.value.isEmpty(); };
    // An answer in which no entry has a value leaves the rows as they are, the scanned text
    // included.
    if (std::none_of(match.list.cbegin(), match.list.cend(), hasValue))
        return false;
    QString scannedName;
    if (scannedIndex >= 0 && scannedIndex < state_.variableRows.size() && state_.variableRows[scannedIndex].variableLink)
        scannedName = state_.variableRows[scannedIndex].variableLink->variable;
    const bool otherValue = std::any_of(match.list.cbegin(), match.list.cend(), [&](const CommodityBean &entry) {
        return entry.name != scannedName && hasValue(entry);
    });
    for (int at = 0; at < state_.variableRows.size(); ++at) {
        const WrapperVariableBean &row = state_.variableRows.at(at);
        const QString name = row.variableLink ? row.variableLink->variable : QString();
        const auto entry = std::find_if(match.list.cbegin(), match.list.cend(),
                                        [&](const CommodityBean &one) { return one.name == name; });
        // Say the scan went into "code" and the answer holds title = "Tea" and an empty weight.
        // Title becomes "Tea", weight is emptied because it has an entry, and "code" is emptied
        // because it has none while another value was found. Rows not named in the answer keep
        // their text.
        if (entry != match.list.cend())
            setRowText(at, entry->value);
        else if (at == scannedIndex && otherValue)
            setRowText(at, QString());
    }
    emit rowsChanged();
    return true;
}
