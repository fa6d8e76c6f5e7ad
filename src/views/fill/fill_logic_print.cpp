// Printing one filled label, the strip of printed labels and handing the label to the editor.
#include "views/fill/fill_logic.h"

#include "app/utils/app_overlay.h"
#include "app/utils/app_util.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/printer_status.h"
#include "async/future_await.h"
#include "design/bn_dialog_helper.h"
#include "print/new_template_image.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/label_print_check.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/main/template_tab_page.h"
#include "views/preview/preview_number_rules.h"
#include "views/preview/preview_print_road.h"
#include "views/preview/preview_util.h"
#include "views/template/new_template/new_template_logic.h"
#include "views/template/new_template/new_template_page.h"

#include <QPointer>

#include <algorithm>

// Nothing on the page changes hands until handOver runs: each check before it simply ends the
// send, so there is nothing to undo. The wait for the printer's outcome comes last.
QFuture<void> FillLogic::onSend()
{
    if (!state_.fillTemplate) {
        AppOverlay::toastKey(QStringLiteral("hint_template_selection"));
        co_return;
    }
    if (!CurrentPrinter::instance().canPrint()) {
        onPrinter();
        co_return;
    }
    // A print asked for while this page's last one still prints (a scan that filled the rows) waits for it
    // and goes next, instead of being refused.
    if (state_.printsInFlight > 0 && CurrentPrinter::instance().busy()) {
        // A single flag, not a count: two requests made while the job runs end in one further
        // send, which prints whatever the rows hold by then.
        state_.sendWaiting = true;
        co_return;
    }
    if (CurrentPrinter::instance().refusesAnotherJob() || !state_.labelController)
        co_return;
    // A co_await may resume after this object is gone, and state_ goes with it, so self is tested
    // before a member is read again.
    QPointer<FillLogic> self(this);
    // Asked as the previews ask, before anything is drawn: the label goes only on "Print anyway".
    if (const QString question =
            PreviewUtil::printQuestion(LabelPrintCheck::tally({state_.labelController->exportStorage()}));
        !question.isEmpty()) {
        BNMessageAlertOptions options;
        options.negativeText = LocaleTextUtil::text(QStringLiteral("generic_cancel"));
        options.warning = true;
        const QFuture<std::optional<BNDialogButtonType>> asking =
            BNDialogHelper::showMessageAlertDialog(question, LocaleTextUtil::text(QStringLiteral("print_anyway")), options);
        const std::optional<BNDialogButtonType> pressed = co_await asking;
        // An empty answer compares unequal to positive and so stops the print. The controller is
        // tested again because it may have changed while the dialog was open.
        if (!self || pressed != BNDialogButtonType::positive || !state_.labelController)
            co_return;
    }
    // Exported once: the same text is rendered, stored in the record and used by takeBack to find
    // that record again.
    const QString json = QString::fromUtf8(state_.labelController->exportJson());
    TemplateBean copy = state_.fillTemplate->copyNew();
    copy.editJsonString = json.toUtf8();
    copy.quarterTurns = 0;
    copy.background_quarterTurns = state_.labelController->quarterTurns;

    const BNLoadingResult<TemplateCropBean> rendered =
        co_await showLoading(NewTemplateImage::templateImage(json.toUtf8(), QSizeF(copy.width, copy.height), true));
    if (!self || !rendered.hasValue() || !rendered.value()->printData)
        co_return;
    copy.editCoverData = rendered.value()->coverData;
    copy.printData = rendered.value()->printData;
    if (!state_.canSend)
        co_return;
    // Stays false only until printTemplate has returned its future, not for the whole job;
    // printsInFlight covers the time after that.
    state_.canSend = false;
    // A copies text still being typed is corrected the way its cell corrects it on leaving.
    state_.copiesController.setText(PreviewNumberRules::checkInput(state_.copiesController.text()));
    const int copies = PreviewNumberRules::toInt(state_.copiesController.text());
    const bool redBlack = state_.printRedBlack && PreviewUtil::showRedBlack(CurrentPrinter::instance());
    QFuture<PrintOutcome> printing =
        PreviewPrintRoad::current().printTemplate(copies, state_.printMirror, state_.printDirection, redBlack, copy);
    state_.canSend = true;
    ++state_.printsInFlight;
    // The page moves on once the label is handed over, so scanning goes on while it prints; a label that
    // then fails is taken back (its reason shown by the print road).
    const HandedOver before = handOver(json, copy.editCoverData);
    const PrintOutcome outcome = co_await printing;
    if (!self)
        co_return;
    // The count and a failed label are settled before a waiting send starts, so the next label is
    // made from the restored state.
    --state_.printsInFlight;
    if (!outcome.ok())
        takeBack(before);
    if (state_.sendWaiting && state_.printsInFlight == 0) {
        // Cleared before the call, since a request arriving during the nested onSend may set it
        // again.
        state_.sendWaiting = false;
        co_await onSend();
    }
}

// Moves the page on to the next label and returns what takeBack needs to reverse that. Texts,
// values and counter are copied first because the later steps overwrite them.
FillLogic::HandedOver FillLogic::handOver(const QString &json, const std::optional<QByteArray> &cover)
{
    HandedOver before;
    before.printedJson = json;
    before.serialCounter = state_.serialCounter;
    for (const WrapperVariableBean &row : std::as_const(state_.variableRows))
        before.rowTexts.append(row.text);
    before.values = state_.labelController->getAllVariableValue();
    if (state_.hasSerial) {
        // With the counter at 4, before.serialCounter keeps 4 and serialAfter becomes 5; without a
        // serial number both are equal.
        ++state_.serialCounter;
        state_.labelController->setSerialIndex(state_.serialCounter, true);
    }
    before.serialAfter = state_.serialCounter;
    clearAllContents();
    // Read after clearAllContents, which raises rowEdits_ itself; a count read earlier would not
    // match in takeBack, and the rows would not come back.
    before.editsAfter = rowEdits_;
    resetIndex();
    // New records go in front, so the last one is the oldest. Dropping it before the insert keeps
    // the list within kMaxRecords.
    if (state_.fillRecords.size() >= FillState::kMaxRecords)
        state_.fillRecords.removeLast();
    state_.fillRecords.prepend(FillRecordBean{json, cover});
    notify();
    return before;
}

void FillLogic::takeBack(const HandedOver &before)
{
    // The record may already be gone, through clearRecord or the length limit, so a miss is
    // normal.
    const auto printed = std::find_if(state_.fillRecords.begin(), state_.fillRecords.end(),
                                      [&](const FillRecordBean &record) { return record.documentJson == before.printedJson; });
    if (printed != state_.fillRecords.end())
        state_.fillRecords.erase(printed);
    if (!state_.labelController) {
        notify();
        return;
    }
    MivoraController &controller = *state_.labelController;
    // A counter that went from 4 to 5 and still is 5 returns to 4. If another label has since made
    // it 6, it stays.
    if (state_.hasSerial && state_.serialCounter == before.serialAfter) {
        state_.serialCounter = before.serialCounter;
        controller.setSerialIndex(state_.serialCounter, true);
    }
    // Values typed or scanned since belong to the next label: they stay.
    if (rowEdits_ == before.editsAfter && before.rowTexts.size() == state_.variableRows.size()) {
        // Restoring counts as an edit too, so another pending label with an older count cannot
        // write its texts over these.
        ++rowEdits_;
        for (qsizetype at = 0; at < state_.variableRows.size(); ++at)
            state_.variableRows[at].text = before.rowTexts[at];
        state_.currentValues = before.values;
        controller.setAllVariableValue(before.values, true);
        emit rowsChanged();
        resetIndex();
    }
    notify();
}

void FillLogic::clearAllContents()
{
    if (!state_.labelController)
        return;
    MivoraController &controller = *state_.labelController;
    ++rowEdits_;
    if (state_.autoClear) {
        // In scan mode the rows not meant for the scanner keep their text, so a fixed value serves
        // label after label. Otherwise every row is emptied.
        const bool scanning = isScanning();
        for (WrapperVariableBean &row : state_.variableRows) {
            if (scanning && !row.scanInput)
                continue;
            row.text = QString();
            if (row.variableLink)
                controller.updateVariableValue(row.variableLink->variable, QString(), false);
        }
        emit rowsChanged();
    }
    state_.currentValues = controller.getAllVariableValue();
    controller.setAllVariableValue(state_.currentValues, true);
    notify();
}

void FillLogic::onRecord(const FillRecordBean &record)
{
    if (!state_.labelController)
        return;
    state_.labelController->importJsonVariableValue(record.documentJson.toUtf8());
    // Raising the count keeps a job that fails later from writing its own texts over the values
    // loaded here.
    ++rowEdits_;
    state_.serialCounter = 0;
    assembleWrapperVariables(true);
    resetIndex();
    notify();
}

void FillLogic::clearRecord()
{
    state_.fillRecords.clear();
    notify();
}

void FillLogic::showRecord()
{
    state_.recordsExpanded = !state_.recordsExpanded;
    notify();
}

void FillLogic::onLeft()
{
    FillScrollPosition &strip = state_.recordScroll;
    // An offset shorter than kStripStep ends at 0. The inner max keeps the upper bound from
    // falling below 0, which std::clamp does not allow.
    strip.offset = std::clamp(strip.offset - kStripStep, 0, std::max(0, strip.maxExtent));
    emit recordScrollTo(strip.offset);
}

void FillLogic::onRight()
{
    FillScrollPosition &strip = state_.recordScroll;
    strip.offset = std::clamp(strip.offset + kStripStep, 0, std::max(0, strip.maxExtent));
    emit recordScrollTo(strip.offset);
}

QFuture<void> FillLogic::editTemplate()
{
    if (!state_.fillTemplate || !state_.labelController)
        co_return;
    TemplateBean copy = state_.fillTemplate->copyNew();
    MivoraController &controller = *state_.labelController;
    // The editor gets the values the label was loaded with; the page keeps what was typed.
    state_.currentValues = controller.getAllVariableValue();
    // The loaded values are in place only for the export. No co_await may come before the typed
    // ones are put back, or the page could print the wrong values.
    controller.setAllVariableValue(state_.loadedValues, false);
    const QByteArray json = controller.exportJson();
    controller.setAllVariableValue(state_.currentValues, false);
    copy.editJsonString = json;
    copy.quarterTurns = state_.printDirection;
    if (!copy.editOrigin)
        copy.editOrigin = kToEditor;

    // Either identifier is enough to compare by id and db_id. With both empty, two different
    // templates would look equal, so openTime decides instead.
    const bool hasIdentity = !copy.db_id.isEmpty() || !copy.id.isEmpty();
    const QList<TemplateTabPage *> tabs = MainLogic::getAllTemplates();
    const bool open = std::any_of(tabs.cbegin(), tabs.cend(), [&](TemplateTabPage *tab) {
        const TemplateBean &shown = tab->templateBean();
        return hasIdentity ? shown.id == copy.id && shown.db_id == copy.db_id : shown.openTime == copy.openTime;
    });
    if (open) {
        if (MainLogic::jumpToTemplateTab(copy))
            if (auto *tab = dynamic_cast<NewTemplatePage *>(MainLogic::getTemplateWidget(copy)))
                co_await tab->logic().onEdit(copy);
        // Ends here even if the jump fails or the widget is no NewTemplatePage, so an open
        // template does not get a second tab.
        co_return;
    }
    if (hasIdentity && isPublicTemplate(copy))
        MainLogic::openTemplateIgnoreOpenTime(copy);
    else
        MainLogic::openTemplate(copy);
}
