// Everything one import dialog shows and edits: the data document and its sheet, the table of columns and
// rows, the dialog's working copy of the label and the values it was loaded with.
#pragma once

#include "app/bean/doc_bean.h"
#include "app/bean/template_bean.h"
#include "design/table_view/material_table_controller.h"
#include "kesql/sql_connection_bean.h"
#include "label_document/entity/label_template_storage.h"
#include "views/dialog/data_source_choice.h"
#include "views/template/data_source/import/import_data_transform_bean.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class MivoraController;

class ImportDataSourceState {
public:
    // Records a caller hands back from an earlier import, shown instead of loading the sheet again.
    struct Earlier {
        std::optional<QString> sheetName;
        std::optional<QStringList> allSheets;
        std::optional<QList<TableHeadData>> headDataList;
        std::optional<QList<TableRowData>> rowDataList;
    };

    ImportDataSourceState(DocBean docBean, ImportDataRelationMode relationMode, TemplateBean templateBean,
                          Earlier earlier = {});
    ~ImportDataSourceState();
    ImportDataSourceState(const ImportDataSourceState &) = delete;
    ImportDataSourceState &operator=(const ImportDataSourceState &) = delete;

    DocBean docBean;
    ImportDataRelationMode relationMode;
    TemplateBean templateBean;
    QString curSheetName;
    QStringList allSheets;
    std::optional<QList<TableHeadData>> headDataList;
    std::optional<QList<TableRowData>> rowDataList;
    MaterialTableController tableController;
    // The dialog's working copy of the label, shown as the preview; none until it could be loaded.
    std::shared_ptr<MivoraController> controller;
    QMap<QString, std::optional<QString>> loadedValues;
    LabelTemplateStoragePtr loadedStorage;
    std::optional<SQLConnectionBean> sqlConnection;
    bool titleVisible = false;
    QList<ImportDataTransformBean> transformList = ImportDataTransformBean::defaults();

    bool isSQL() const { return docBean.isSQL(); }
    bool isBreakLink() const { return relationMode == ImportDataRelationMode::breakLink; }
};
