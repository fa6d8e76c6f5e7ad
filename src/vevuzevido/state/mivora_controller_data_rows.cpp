// The data-row operations of MivoraController: row documents made from data rows, switching the row on the
// canvas, carrying label edits into the rows, and the refresh of the data-row bar.
#include "vevuzevido/state/mivora_controller.h"

#include "design/design_clock.h"
#include "label_document/entity/lv_excel_entity.h"
#include "vevuzevido/state/mivora_log.h"
#include "vevuzevido/views/variable/variable_storages_bar.h"

#include <QDebug>

namespace mivora_data_rows_detail {

// How long after an edit the data-row bar refreshes its thumbnails.
constexpr int kBarRefreshDelayMs = 100;

} // namespace mivora_data_rows_detail

// Turns data rows into filled label documents and moves them between the stored list and the
// canvas. Importing columns only returns the filled documents; a separate call takes them over and
// shows the first. From then on the canvas works on a copy of one row, and rebuilding merges the
// label's layout with a row's values and replaces the stored entry. Switching rows and exporting
// both go through that rebuild, which relies on the current row index matching the canvas.
std::optional<QList<LabelTemplateStoragePtr>> MivoraController::importExcel(const LvExcelEntityPtr &excel,
                                                                            const QList<QStringList> &rows)
{
    this->excel = excel;
    if (rows.isEmpty()) {
        notifyListeners();
        return std::nullopt;
    }
    QList<LabelTemplateStoragePtr> storages;
    storages.reserve(rows.size());
    for (int index = 0; index < rows.size(); ++index) {
        if (LabelTemplateStoragePtr storage = exportExcelTemplateJson(rows[index], index))
            storages.append(std::move(storage));
    }
    return storages;
}

LabelTemplateStoragePtr MivoraController::exportExcelTemplateJson(const QStringList &row, int index)
{
    LabelTemplateStoragePtr document = exportStorage();
    const LvExcelEntityPtr &columns = document->schema().excel;
    // This depends on the columns, not on the row, so without headers every row is left out and
    // importExcel answers an empty list rather than none.
    if (!columns || columns->headers.isEmpty()) {
        qCDebug(lcEditor) << "excelDataSource?.headers == null";
        return nullptr;
    }
    document->fillWithRow(columns->headers, row, index);
    return document;
}

void MivoraController::importVariableStorages(const RowDocuments &storages,
                                              const MivoraImportOptions &options)
{
    if (storages.isEmpty())
        return;
    variableStorages = storages;
    variableStoragesIndex = 0;
    // importJson takes its document over, so it gets a copy and the stored row stays separate from
    // the canvas.
    importJson(variableStorages.front()->copy(false), options);
    updateVariableStoragesBar();
}

void MivoraController::updateVariableStoragesIndex(int index)
{
    if (index < 0 || index >= variableStorages.size())
        return;
    // An edit made less than a bar refresh ago lives only on the canvas: keep it in the row it was made in.
    if (variableStoragesIndex >= 0 && variableStoragesIndex < variableStorages.size())
        applyTemplateChangeToVariableStorages(variableStoragesIndex);
    // Moves only after the save above, which compares against the old index to take the canvas
    // values for the row being left.
    variableStoragesIndex = index;
    importStorage(variableStorages[index]->copy(false));
}

LabelTemplateStoragePtr MivoraController::applyTemplateChangeToVariableStorages(int index, LabelTemplateStoragePtr label)
{
    if (index < 0 || index >= variableStorages.size())
        return nullptr;
    if (!label)
        label = templateStorage();
    // With row 2 on the canvas, rebuilding row 4 passes true and keeps that row's own values,
    // while rebuilding row 2 passes false and takes the canvas values.
    LabelTemplateStoragePtr rebuilt =
        label->copyWithVariable(variableStorages[index].get(), index, index != variableStoragesIndex);
    variableStorages[index] = rebuilt;
    return rebuilt;
}

LabelTemplateStoragePtr MivoraController::VariableStoragesExport::next()
{
    // The size is read on every call, so clearing the rows or destroying the controller ends a
    // running export.
    if (!controller_ || index_ >= controller_->variableStorages.size())
        return nullptr;
    return controller_->applyTemplateChangeToVariableStorages(index_++, label_);
}

MivoraController::VariableStoragesExport MivoraController::exportVariableStorages()
{
    return VariableStoragesExport(this, templateStorage());
}

void MivoraController::removeVariableStorages()
{
    variableStorages.clear();
    variableStoragesIndex = 0;
    notifyListeners();
}

void MivoraController::updateVariableStoragesBar()
{
    // Calls are not merged: three quick edits schedule three refreshes. The bar is checked when
    // the timer fires because it may be gone by then.
    DesignClock::current().singleShot(mivora_data_rows_detail::kBarRefreshDelayMs, this, [this] {
        if (!variableStoragesBar)
            return;
        variableStoragesBar->updateStorages();
        variableStoragesPageController.notifyListeners();
    });
}
