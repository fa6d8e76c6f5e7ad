#include "app/utils/app_fun_util.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

QString AppFunUtil::funTitle(AppFun fun)
{
    switch (fun) {
    case AppFun::pdf:
        return QStringLiteral("PDF");
    case AppFun::excel:
        return QStringLiteral("Excel");
    case AppFun::my_sql:
        return QStringLiteral("My SQL");
    case AppFun::sql_server:
        return QStringLiteral("SQL Server");
    case AppFun::postgres_sql:
        return QStringLiteral("Postgre SQL");
    case AppFun::sqlite3:
        return QStringLiteral("Sqlite3");
    case AppFun::oracle:
        return QStringLiteral("Oracle");
    case AppFun::csv:
        return AppTranslation::text(QStringLiteral("last_data_import_text_file"), LocaleUtil::getLocaleCode());
    default:
        return {};
    }
}

QString AppFunUtil::funTitleDocType(FileDocType type)
{
    switch (type) {
    case FileDocType::pdf:
        return funTitle(AppFun::pdf);
    case FileDocType::excel:
        return funTitle(AppFun::excel);
    case FileDocType::csv:
        return funTitle(AppFun::csv);
    case FileDocType::my_sql:
        return funTitle(AppFun::my_sql);
    case FileDocType::sql_server:
        return funTitle(AppFun::sql_server);
    case FileDocType::postgres_sql:
        return funTitle(AppFun::postgres_sql);
    case FileDocType::sqlite3:
        return funTitle(AppFun::sqlite3);
    case FileDocType::oracle:
        return funTitle(AppFun::oracle);
    case FileDocType::word:
    case FileDocType::ppt:
    case FileDocType::txt:
    case FileDocType::other:
        return funTitle(AppFun::other);
    }
    return {};
}
