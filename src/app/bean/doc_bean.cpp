/*
 * Builds documents from JSON or from an Init, writes them back, and turns a document into
 * connection settings. docType drives the rest: the cover pictures, isSQL and the database vendor
 * follow from it. The Init constructor and fromJson both finish with convertIcon, so the pictures
 * fit the kind from the start; code that changes docType later has to call it again.
 */
#include "app/bean/doc_bean.h"

#include "app/bean/bean_json.h"
#include "app/utils/file_util.h"
#include "app/utils/time_util.h"
#include "kesql/sql_connection_bean.h"

DocBean::DocBean(Init init)
    : id(std::move(init.id)),
      name(std::move(init.name)),
      link(std::move(init.link)),
      extension(std::move(init.extension)),
      encoding(std::move(init.encoding)),
      state(std::move(init.state)),
      type(std::move(init.type)),
      db_port(std::move(init.db_port)),
      db_username(std::move(init.db_username)),
      db_name(std::move(init.db_name)),
      db_tables(std::move(init.db_tables)),
      bytes(std::move(init.bytes)),
      docType(init.docType),
      db_password(std::move(init.db_password)),
      cur_sheet_name(std::move(init.cur_sheet_name)),
      all_sheets(std::move(init.all_sheets))
{
    // Reads docType, which the initialiser list has already set.
    convertIcon();
}

DocBean DocBean::copyNew() const
{
    return copyNew(CopyNew{});
}

// A field set in CopyNew replaces this document's own even when its value is empty: a
// cur_sheet_name of "" gives the copy an empty name, while an unset one keeps the current sheet.
DocBean DocBean::copyNew(const CopyNew &given) const
{
    // Designated initialisers must stand in the order in which Init declares its members, or the
    // code does not compile.
    return DocBean(Init{.id = id,
                        .name = name,
                        .link = link,
                        .extension = extension,
                        .bytes = bytes,
                        .encoding = encoding,
                        .state = state,
                        .type = type,
                        .db_port = db_port,
                        .db_username = db_username,
                        .db_name = db_name,
                        .db_tables = db_tables,
                        .db_password = given.db_password.value_or(db_password),
                        .cur_sheet_name = given.cur_sheet_name.value_or(cur_sheet_name),
                        .all_sheets = given.all_sheets.value_or(all_sheets),
                        .docType = docType});
}

namespace {

using DocTextField = bean_json::TextField<DocBean>;

// The text members before and after "sz" and "cover" in writing order.
constexpr DocTextField kDocLeadingTexts[] = {
    {"id", &DocBean::id},       {"name", &DocBean::name},           {"link", &DocBean::link},
    {"ctime", &DocBean::ctime}, {"extension", &DocBean::extension}, {"encoding", &DocBean::encoding}};
// A key added to either table is read and written alike. db_password and bytes are in neither, so
// they stay out of the JSON.
constexpr DocTextField kDocTrailingTexts[] = {
    {"state", &DocBean::state},     {"type", &DocBean::type},           {"db_port", &DocBean::db_port},
    {"db_username", &DocBean::db_username}, {"db_name", &DocBean::db_name}, {"db_tables", &DocBean::db_tables},
    {"cur_sheet_name", &DocBean::cur_sheet_name}};

} // namespace

DocBean DocBean::fromJson(const Json &json)
{
    DocBean doc;
    bean_json::readTexts<DocBean>(json, doc, kDocLeadingTexts);
    bean_json::readTexts<DocBean>(json, doc, kDocTrailingTexts);
    doc.ctime = TimeUtil::changeUtcStrToLocalStr(doc.ctime);
    doc.sz = NetJsonExtension::getInt(json, "sz");
    doc.all_sheets = NetJsonExtension::getStringList(json, "all_sheets");
    // A database kind found from type wins over the extension. value_or evaluates its argument
    // first, so the extension is looked up in either case.
    doc.docType = fileDocTypeFromNetSqlType(doc.type).value_or(FileUtil::docType(doc.extension));
    // Must follow the docType assignment: "cover" is written by toJson but not read back, only
    // derived here.
    doc.convertIcon();
    return doc;
}

DocBean::Json DocBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeTexts<DocBean>(json, *this, kDocLeadingTexts);
    json["sz"] = sz;
    json["cover"] = bean_json::text(cover);
    bean_json::writeTexts<DocBean>(json, *this, kDocTrailingTexts);
    json["all_sheets"] = bean_json::texts(all_sheets);
    return json;
}

// Derives both picture names from one stem: excel gives "icon_excel.png" and
// "icon_excel_small.png".
void DocBean::convertIcon()
{
    const char *icon = nullptr;
    // Each listed kind either sets icon or returns, so icon is not null below the switch; a new
    // kind needs its own case to keep that so.
    switch (docType) {
    case FileDocType::pdf:
        icon = "icon_pdf";
        break;
    case FileDocType::excel:
        icon = "icon_excel";
        break;
    case FileDocType::csv:
        icon = "icon_csv";
        break;
    case FileDocType::my_sql:
        icon = "icon_my_sql";
        break;
    case FileDocType::sql_server:
        icon = "icon_sql_server";
        break;
    case FileDocType::postgres_sql:
        icon = "icon_postgres";
        break;
    case FileDocType::sqlite3:
        icon = "icon_sqlite";
        break;
    case FileDocType::oracle:
        icon = "icon_oracle";
        break;
    case FileDocType::word:
    case FileDocType::ppt:
    case FileDocType::txt:
    case FileDocType::other:
        // Kinds without a picture leave cover and coverSmall as they are.
        return;
    }
    cover = QString::fromLatin1(icon) + QStringLiteral(".png");
    coverSmall = QString::fromLatin1(icon) + QStringLiteral("_small.png");
}

bool DocBean::isSQL() const
{
    // A new database kind has to be added here, in convertIcon and in fromDocBean; here the
    // default would report it as no database.
    switch (docType) {
    case FileDocType::my_sql:
    case FileDocType::sql_server:
    case FileDocType::postgres_sql:
    case FileDocType::sqlite3:
    case FileDocType::oracle:
        return true;
    default:
        return false;
    }
}

// Declared with the connection settings; defined here because only the foundation knows documents.
SQLConnectionBean SQLConnectionBean::fromDocBean(const DocBean &doc)
{
    SQLConnectionBean bean;
    switch (doc.docType) {
    case FileDocType::sql_server:
        bean.vendor = DatabaseVendor::SqlServer;
        break;
    case FileDocType::postgres_sql:
        bean.vendor = DatabaseVendor::Postgres;
        break;
    case FileDocType::sqlite3:
        bean.vendor = DatabaseVendor::Sqlite;
        break;
    case FileDocType::oracle:
        bean.vendor = DatabaseVendor::Oracle;
        break;
    default: // a document of any other kind still yields MySQL settings
        bean.vendor = DatabaseVendor::Mysql;
        break;
    }
    // The same mapping holds for every vendor: the document's link is taken as the host and
    // db_tables as the sheets.
    bean.linkName = doc.name;
    bean.host = doc.link;
    bean.port = doc.db_port;
    bean.user = doc.db_username;
    bean.password = doc.db_password;
    bean.database = doc.db_name;
    bean.sheets = doc.db_tables;
    return bean;
}
