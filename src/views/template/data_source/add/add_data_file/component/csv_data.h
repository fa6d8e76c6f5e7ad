// The CSV page of the add-data-source dialog ("csv", "CSV").
#pragma once

#include "views/template/data_source/add/add_data_file/component/file_data_page.h"

class CsvData : public FileDataPage {
    Q_OBJECT
public:
    explicit CsvData(AddDataFileLogic *logic, QWidget *parent = nullptr);
};
