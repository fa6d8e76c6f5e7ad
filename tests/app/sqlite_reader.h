// A second reader of database files: SQLite's own C interface, independent of the Qt driver the
// application writes through.
#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Holds one SQLite connection for as long as the object lives and reports SQLite errors as
// non-fatal gtest failures, so the calling test runs on. Queries go through rows(), on which
// value() and columns() build; exec() is for statements whose result rows don't matter.
class SqliteFile {
public:
    explicit SqliteFile(const QString &path)
    {
        // sqlite3_open creates a file that doesn't exist, so a wrong path tends to show up later
        // as a missing table, not here.
        if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    ~SqliteFile() { sqlite3_close(db_); }
    // A copy would share the handle, and the second destructor would close it again.
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    void exec(const std::string &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "");
            sqlite3_free(error);
        }
    }

    // Every row as its column texts; NULL as none.
    std::vector<std::vector<std::optional<std::string>>> rows(const std::string &sql)
    {
        std::vector<std::vector<std::optional<std::string>>> result;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            // After a failed prepare the statement is null, so there is nothing to finalize.
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::optional<std::string>> row;
            for (int at = 0; at < sqlite3_column_count(statement); ++at) {
                // The text belongs to SQLite and lasts only until the next step, hence the copy
                // into std::string. Numbers are converted too: a REAL 50 reads as "50.0".
                const auto *text = sqlite3_column_text(statement, at);
                row.push_back(text ? std::optional<std::string>(reinterpret_cast<const char *>(text)) : std::nullopt);
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return result;
    }

    std::string value(const std::string &sql)
    {
        const auto result = rows(sql);
        return result.empty() || result[0].empty() || !result[0][0] ? std::string("<none>") : *result[0][0];
    }

    // "name TYPE notnull pk" per column, in order.
    std::vector<std::string> columns(const std::string &table)
    {
        std::vector<std::string> list;
        for (const auto &row : rows("PRAGMA table_info(\"" + table + "\")"))
            list.push_back(*row[1] + ' ' + *row[2] + ' ' + *row[3] + ' ' + *row[5]);
        return list;
    }

private:
    sqlite3 *db_ = nullptr;
};
