/*
 * Configures the shared file page for CSV, handing its base class the page index, text keys,
 * suffixes, picker and importCSV as the import step.
 */
#include "views/template/data_source/add/add_data_file/component/csv_data.h"

#include "app/utils/file_util.h"
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"

CsvData::CsvData(AddDataFileLogic *logic, QWidget *parent)
    : FileDataPage(logic,
                   {AddDataFileLogic::kCsvIndex, "last_data_import_svc_format_hint", "last_data_import_hint_csv_pick",
                    &FileUtil::suffix_csv, &PickUtil::pickCsv, &AddDataFileLogic::importCSV},
                   parent)
{
}
