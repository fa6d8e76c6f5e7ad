#include "app/bean/app_fun.h"

QString appFunName(AppFun fun)
{
    switch (fun) {
    case AppFun::template_: return QStringLiteral("template");
    case AppFun::pdf: return QStringLiteral("pdf");
    case AppFun::image: return QStringLiteral("image");
    case AppFun::fill: return QStringLiteral("fill");
    case AppFun::scan_fill: return QStringLiteral("scan_fill");
    case AppFun::scan_gun: return QStringLiteral("scan_gun");
    case AppFun::scene: return QStringLiteral("scene");
    case AppFun::template_net: return QStringLiteral("template_net");
    case AppFun::excel: return QStringLiteral("excel");
    case AppFun::csv: return QStringLiteral("csv");
    case AppFun::my_sql: return QStringLiteral("my_sql");
    case AppFun::sql_server: return QStringLiteral("sql_server");
    case AppFun::postgres_sql: return QStringLiteral("postgres_sql");
    case AppFun::sqlite3: return QStringLiteral("sqlite3");
    case AppFun::oracle: return QStringLiteral("oracle");
    case AppFun::template_local: return QStringLiteral("template_local");
    case AppFun::feedback: return QStringLiteral("feedback");
    case AppFun::print_record: return QStringLiteral("print_record");
    case AppFun::tutorial: return QStringLiteral("tutorial");
    case AppFun::shortcut_key: return QStringLiteral("shortcut_key");
    case AppFun::help_center: return QStringLiteral("help_center");
    case AppFun::other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}
