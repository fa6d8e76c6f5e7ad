// The SQL connection form of the add-data-source dialog, one per database vendor: its fields, the
// connection test, the table drop-down and the registration of the source.
#pragma once

#include "kesql/sql_connection_bean.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class AddDataFileLogic;
class BNButton;
class BNTextController;
class BNTextField;
class QLabel;

class SqlData : public QWidget {
    Q_OBJECT
public:
    // The form's fields in check order, then the database and the table.
    enum Field { linkName, host, port, user, password, database, sheet, fieldCount };

    // `connection` fills the form only when it is of this page's vendor.
    SqlData(AddDataFileLogic *logic, DatabaseVendor vendor, const std::optional<SQLConnectionBean> &connection = {},
            QWidget *parent = nullptr);

    DatabaseVendor vendor() const { return vendor_; }
    BNTextController *controller(Field field) const { return state_.controllers.at(field); }
    BNTextField *field(Field field) const { return fields_.value(field); }
    bool savePassword() const { return state_.savePassword; }
    bool obscurePassword() const { return state_.obscurePassword; }
    const QStringList &tableNames() const { return state_.tableNames; }
    BNButton *saveBox() const { return saveBox_; }
    BNButton *eyeButton() const { return eye_; }
    BNButton *tableButton() const { return table_; }
    BNButton *testButton() const { return test_; }

    // The form check: the settings as typed, or none after a toast naming the first empty field.
    std::optional<SQLConnectionBean> getSQLConnectionBean() const;
    QFuture<void> onTestConnect();
    // Fetches the tables when none are held yet, then opens the list under the table button.
    QFuture<void> onSheets();
    QFuture<void> onSure();
    void toggleSavePassword();
    void toggleObscurePassword();
    // Puts a table chosen in the list into the form.
    void chooseTable(const QString &name);

private:
    struct MySqlDataState {
        QList<BNTextController *> controllers;
        bool savePassword = false;
        bool obscurePassword = true;
        QStringList tableNames;
    };

    QWidget *fieldRow(Field field, const char *labelKey, bool required);
    void refresh();

    AddDataFileLogic *logic_;
    DatabaseVendor vendor_;
    MySqlDataState state_;
    QList<BNTextField *> fields_;
    BNButton *saveBox_ = nullptr;
    BNButton *eye_ = nullptr;
    BNButton *table_ = nullptr;
    BNButton *test_ = nullptr;
};
