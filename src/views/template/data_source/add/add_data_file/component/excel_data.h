// The Excel page of the add-data-source dialog ("xls", "xlsx", "XLS", "XLSX").
#pragma once

#include "views/template/data_source/add/add_data_file/component/file_data_page.h"

class ExcelData : public FileDataPage {
    Q_OBJECT
public:
    explicit ExcelData(AddDataFileLogic *logic, QWidget *parent = nullptr);
};
