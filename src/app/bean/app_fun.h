// The application's functions and data kinds (home panes, cloud categories, data sources), used to
// route a record between screens and to name per-function settings.
#pragma once

#include <QString>

enum class AppFun {
    template_,
    pdf,
    image,
    fill,
    scan_fill,
    scan_gun,
    scene,
    template_net,
    excel,
    csv,
    my_sql,
    sql_server,
    postgres_sql,
    sqlite3,
    oracle,
    template_local,
    feedback,
    print_record,
    tutorial,
    shortcut_key,
    help_center,
    other,
};

// The value's name as written in settings keys ("template", "scan_fill" ...).
QString appFunName(AppFun fun);
