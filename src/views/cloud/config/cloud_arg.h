// What a cloud document list, or the open-document dialog, starts with: its kind, its title, the search
// text and the display mode.
#pragma once

#include "app/bean/app_fun.h"

#include <QString>

struct CloudArg {
    AppFun fun = AppFun::other; // pdf, excel, csv, my_sql, sql_server or postgres_sql
    QString title;
    QString keyword;
    bool isGrid = true;
};
