/*
 * Fills an import dialog's state, with an earlier import's sheet name and sheet list overriding
 * the document's own.
 */
#include "views/template/data_source/import/import_data_source_state.h"

#include "vevuzevido/state/mivora_controller.h"

// docBean must stay declared before curSheetName and allSheets: the parameter is moved from by
// then, so their fallbacks read this->docBean.
ImportDataSourceState::ImportDataSourceState(DocBean docBean, ImportDataRelationMode relationMode,
                                             TemplateBean templateBean, Earlier earlier)
    : docBean(std::move(docBean)), relationMode(relationMode), templateBean(std::move(templateBean)),
      curSheetName(earlier.sheetName.value_or(this->docBean.cur_sheet_name)),
      allSheets(earlier.allSheets.value_or(this->docBean.all_sheets)), headDataList(std::move(earlier.headDataList)),
      rowDataList(std::move(earlier.rowDataList))
{
}

ImportDataSourceState::~ImportDataSourceState() = default;
