// The add-data-source dialog's controller: which page shows, the upload of an Excel or CSV file, and the
// test, table list and registration of an SQL connection. Registered in the service locator while its
// dialog is open.
#pragma once

#include "views/template/data_source/add/add_data_file/add_data_file_state.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QStringList>

class EventBus;
class OverlayManager;
class QWidget;

class AddDataFileLogic : public QObject {
    Q_OBJECT
public:
    static constexpr int kExcelIndex = 0;
    static constexpr int kCsvIndex = 1;
    static constexpr int kMySqlIndex = 2;
    static constexpr int kSqlServerIndex = 3;
    static constexpr int kPostgresIndex = 4;
    static constexpr const char *checkNamePath = "/api/v1/datasource/check-name";
    static constexpr const char *modifyPath = "/api/v1/datasource/modify";

    // A new or changed source is told on bus; the dialog it closes is on overlay.
    AddDataFileLogic(AddDataFileState state, EventBus &bus, OverlayManager &overlay, QObject *parent = nullptr);

    OverlayManager &overlay() const { return overlay_; }

    AddDataFileState &state() { return state_; }
    const AddDataFileState &state() const { return state_; }

    // Fills the edited source's settings and chooses the first page.
    void onInit();
    static int fileDocTypeToIndex(FileDocType kind);
    void setStackIndex(int index);

    // Upload the file and, when a document comes back, close the dialog holding `context` with it.
    QFuture<void> importExcel(QPointer<QWidget> context, QString path);
    QFuture<void> importCSV(QPointer<QWidget> context, QString path);
    QFuture<std::optional<DocBean>> uploadDoc(QString path, FileDocType kind);

    // Name check on the server, then the bridge's connection test; true when both passed.
    QFuture<bool> onSQLConnectionTest(SQLConnectionBean connection);
    QFuture<bool> netDatasourceCheckName(SQLConnectionBean connection);
    // The database's tables; empty when they cannot be read.
    QFuture<QStringList> getSqlAllSheets(SQLConnectionBean connection);
    // Registers the connection and closes the dialog holding `context` with the document; the password
    // stays on this computer.
    QFuture<void> importSQL(QPointer<QWidget> context, SQLConnectionBean connection, bool savePassword);
    QFuture<std::optional<DocBean>> uploadSql(SQLConnectionBean connection);
    // The server's kind text of a vendor ("MYSQL", "SQL_SERVER", "POSTGRES", "SQLITE", "ORACLE").
    static QString netSqlType(DatabaseVendor vendor);

signals:
    void updateUI();

private:
    QFuture<void> importFile(QPointer<QWidget> context, QString path, FileDocType kind);
    QFuture<bool> checkNameThenConnect(SQLConnectionBean connection);

    AddDataFileState state_;

    EventBus &bus_;
    OverlayManager &overlay_;
};
