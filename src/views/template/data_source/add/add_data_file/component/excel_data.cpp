/*
 * Sets up the shared file page for Excel by passing its page index, text keys, extension list,
 * picker and import method, in the order Kind declares them.
 */
#include "views/template/data_source/add/add_data_file/component/excel_data.h"

#include "app/utils/file_util.h"
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"

ExcelData::ExcelData(AddDataFileLogic *logic, QWidget *parent)
    : FileDataPage(logic,
                   {AddDataFileLogic::kExcelIndex, "last_data_import_excel_format_hint",
                    "last_data_import_hint_excel_pick", &FileUtil::suffix_excel, &PickUtil::pickExcel,
                    &AddDataFileLogic::importExcel},
                   parent)
{
}
