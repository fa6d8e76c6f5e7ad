// A data source bound to a label, as the import dialog hands it to the editor tab: the document, its
// columns and rows with their selection, and one filled label document per imported row. Kept in memory
// only; the tab that receives it owns it.
#pragma once

#include "app/bean/doc_bean.h"
#include "design/table_view/material_table_controller.h"
#include "label_document/entity/row_documents.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct ImportDataSourceBean {
    // A copy of the document whose cur_sheet_name and all_sheets name the sheet shown; on a break-link
    // result the document itself.
    DocBean docBean;
    QList<TableHeadData> headDataList;
    // Every row of the sheet, unfiltered, ticked or not.
    QList<TableRowData> rowDataList;
    // One filled document per imported row, in row order, each made when it is first read.
    RowDocuments storages;
    QString sheetName;
    QStringList allSheets;
    // The receiver removes the label's data source instead of loading one.
    bool breakLink = false;
};

Q_DECLARE_METATYPE(ImportDataSourceBean)
