// One sheet or table of a data source: sheet names, header row and rows of texts.
#pragma once

#include <QList>
#include <QStringList>

struct DataSourceBean {
    QStringList sheets;
    QStringList head;
    QList<QStringList> data;
};
