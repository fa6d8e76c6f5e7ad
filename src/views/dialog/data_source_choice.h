// The editor's data-source flyout: what the user chose in it and how a data source relates to the label.
#pragma once

#include "app/bean/doc_bean.h"

#include <QMetaType>
#include <QString>

#include <optional>

enum class ImportDataRelationMode { transform, variable, breakLink };
// The mode's name as logs and messages show it ("ImportDataRelationMode.variable"); never stored.
inline QString importDataRelationModeName(ImportDataRelationMode mode)
{
    switch (mode) {
    case ImportDataRelationMode::transform:
        return QStringLiteral("ImportDataRelationMode.transform");
    case ImportDataRelationMode::variable:
        return QStringLiteral("ImportDataRelationMode.variable");
    case ImportDataRelationMode::breakLink:
        return QStringLiteral("ImportDataRelationMode.breakLink");
    }
    return {};
}

enum class DataSourceDropdownType { add, manager, history };

struct AddDataSourceDropdownBean {
    DataSourceDropdownType type = DataSourceDropdownType::add;
    std::optional<DocBean> docBean; // the recent entry's document
};

Q_DECLARE_METATYPE(ImportDataRelationMode)
Q_DECLARE_METATYPE(AddDataSourceDropdownBean)
