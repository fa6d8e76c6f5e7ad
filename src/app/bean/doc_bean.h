// A data document: a file the user uploaded to the cloud or a registered SQL database connection.
#pragma once

#include "app/bean/file_doc_type.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class DocBean {
public:
    using Json = nlohmann::ordered_json;

    // The values a screen sets when it makes a record itself; the icons follow from docType.
    struct Init {
        QString id{};
        QString name{};
        QString link{};
        QString extension{};
        std::optional<QByteArray> bytes{};
        QString encoding{};
        QString state{};
        QString type{};
        QString db_port{};
        QString db_username{};
        QString db_name{};
        QString db_tables{};
        QString db_password{};
        QString cur_sheet_name{};
        QStringList all_sheets{};
        FileDocType docType = FileDocType::other;
    };

    DocBean() : DocBean(Init{}) {}
    explicit DocBean(Init init);

    QString id;
    QString name;
    QString link; // the stored file's address; for a SQL document the database host
    QString ctime;
    QString extension;
    QString encoding;
    QString state;
    QString type; // the server's kind text, "MYSQL" … for SQL documents
    QString db_port;
    QString db_username;
    QString db_name;
    QString db_tables;
    qint64 sz = 0;
    QString cover;
    QString coverSmall;
    std::optional<QByteArray> bytes; // only while the file is being uploaded
    FileDocType docType = FileDocType::other;
    // As typed when registering the connection; never written to JSON nor received from the server.
    QString db_password;
    QString cur_sheet_name;
    QStringList all_sheets;
    bool moreMenuOpen = false;
    bool listSelected = false;

    // The kind comes from a SQL type text when it names one, else from the extension; the icons always
    // follow the kind.
    static DocBean fromJson(const Json &json);
    // Password, bytes and kind are never written.
    Json toJson() const;
    // What a copy may take instead of this record's own values.
    struct CopyNew {
        std::optional<QStringList> all_sheets{};
        std::optional<QString> cur_sheet_name{};
        std::optional<QString> db_password{};
    };
    // A new record with this one's identity, file and connection; time, size and covers start afresh.
    DocBean copyNew() const;
    DocBean copyNew(const CopyNew &given) const;

    // Sets both icon names from the kind; kinds without icons leave them as they are.
    void convertIcon();
    bool isSQL() const;
};
