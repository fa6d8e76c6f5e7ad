/*
 * Builds the connection form for one database vendor and runs its actions. The typed values live
 * in one text controller per Field value, and the other state (password flags, fetched table
 * names) sits beside them in state_; refresh copies that state into the widgets after a change.
 * Test, table list and confirm all start with getSQLConnectionBean, which stops them with a toast
 * while a required field is empty. The actions are coroutines, so the page may be gone when one
 * resumes after a wait.
 */
#include "views/template/data_source/add/add_data_file/component/sql_data.h"

#include "app/utils/app_overlay.h"
#include "async/future_await.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_palette.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "design/overlay_manager.h"
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"
#include "views/template/data_source/add/add_data_file/component/data_page_parts.h"
#include "app/utils/locale_util.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using namespace data_page;

// The label and field stretches share a row's width as 82 to 200, so the label column takes about
// 29 percent. The save-password row uses the same pair to line up with the fields.
constexpr int kLabelStretch = 82;
constexpr int kFieldStretch = 200;
constexpr int kTableListMaxHeight = 180;
constexpr int kTableRowHeight = 32;
constexpr int kIconSide = 16;
constexpr QRgb kRequired = 0xFFFF4D4F;

struct FieldKeys {
    SqlData::Field field;
    const char *labelKey;
};
// The fields the form check tests, in the order it tests them.
constexpr FieldKeys kRequiredFields[] = {{SqlData::linkName, "last_data_import_sql_link_name"},
                                         {SqlData::host, "last_data_import_sql_host"},
                                         {SqlData::port, "last_data_import_sql_port"},
                                         {SqlData::user, "last_data_import_sql_user_name"},
                                         {SqlData::password, "last_data_import_sql_pwd"},
                                         {SqlData::database, "last_data_import_sql_database"}};

QPixmap image(const char *name)
{
    return QPixmap(QStringLiteral(":/assets/images/") + QLatin1String(name));
}

BNButton *secondaryButton(const QString &text, std::function<void()> onTap)
{
    BNButtonOptions o;
    o.text = text;
    o.textStyle = BNTextStyle{QColor::fromRgba(kText), 12, 400, std::nullopt};
    o.fillColor = QColor::fromRgba(0xFFF0F4FB);
    o.border = BNBorderSide{1, QColor::fromRgba(0xFFE4E7ED)};
    o.cornerRadius = 8;
    o.clipRadius = 8;
    o.height = 32;
    o.contentPadding = QMargins(30, 0, 30, 0);
    o.onTap = std::move(onTap);
    return new BNButton(o);
}

// The list of tables under the table button; a choice closes it with the table's name.
QWidget *tableList(const QStringList &names, const QString &current, int width)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (const QString &name : names) {
        BNButtonOptions o;
        o.text = name;
        o.textStyle = BNTextStyle{QColor::fromRgba(name == current ? kAccent : kText), 12, 400, std::nullopt};
        o.height = kTableRowHeight;
        o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        o.contentPadding = QMargins(12, 0, 12, 0);
        o.textFills = true;
        o.maxLines = 1;
        if (name == current) {
            o.icon = image("check_gou.png");
            o.iconSize = QSize(kIconSide, kIconSide);
            o.iconFirst = false;
        }
        // The name is captured by value because the loop variable is gone by the time of the
        // click. It travels as a QString, the type onSheets checks for.
        o.onTap = [rows, name] { BNDialogHelper::dismissFrom(rows, name); };
        column->addWidget(new BNButton(o));
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(BNScrollBars::styleSheet());
    scroll->setWidget(rows);
    scroll->setFixedWidth(width);
    // The extra 8 is the 4 px margin above and below the rows. Three tables give 3 * 32 + 8 = 104
    // px; six would need 200, so the list stops at 180 and scrolls.
    scroll->setFixedHeight(std::min(kTableListMaxHeight, int(names.size()) * kTableRowHeight + 8));
    return scroll;
}

} // namespace

SqlData::SqlData(AddDataFileLogic *logic, DatabaseVendor vendor, const std::optional<SQLConnectionBean> &connection,
                 QWidget *parent)
    : QWidget(parent), logic_(logic), vendor_(vendor)
{
    // A connection of another vendor counts as none, and the form then starts empty.
    const bool filled = connection && connection->vendor == vendor;
    // The order must follow the Field enum: the controllers are appended in this order and later
    // looked up by Field value.
    const QString starts[fieldCount] = {
        filled ? connection->linkName : QString(), filled ? connection->host : QString(),
        filled ? connection->port : QString(),     filled ? connection->user : QString(),
        filled ? connection->password : QString(), filled ? connection->database : QString(),
        filled ? connection->sheets : QString()};
    for (const QString &start : starts)
        state_.controllers.append(new BNTextController(start, this));
    // The box starts ticked only when the given connection brought a password with it.
    state_.savePassword = filled && !connection->password.isEmpty();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);
    column->addWidget(heading(translated("last_data_import_data_source")));
    // Makes one slot per Field, null at first. The slot of sheet stays null, because fieldRow puts
    // a button there instead of a text field.
    fields_.resize(fieldCount);
    BNButtonOptions eye;
    eye.icon = image("login_pwd_n.png");
    eye.selectedIcon = image("login_pwd_s.png");
    eye.iconSize = QSize(kIconSide, kIconSide);
    eye.width = 24;
    eye.height = 24;
    eye.onTap = [this] { toggleObscurePassword(); };
    // Has to exist before the rows are built, since fieldRow places it in the password row.
    eye_ = new BNButton(eye);

    // Adds the first five required fields, linkName to password. The sixth, database, is added
    // further down so that the save-password box sits directly under the password.
    for (int i = 0; i < 5; ++i)
        column->addWidget(fieldRow(kRequiredFields[i].field, kRequiredFields[i].labelKey, true));

    BNButtonOptions box;
    box.text = translated("last_data_import_sql_save_pwd");
    box.textStyle = BNTextStyle{QColor::fromRgba(kText), 12, 400, std::nullopt};
    box.icon = image("check_square_n.png");
    box.selectedIcon = image("check_square_s.png");
    box.hoverIcon = image("check_square_hover.png");
    box.iconSize = QSize(kIconSide, kIconSide);
    box.spacing = 6;
    box.height = 24;
    box.onTap = [this] { toggleSavePassword(); };
    saveBox_ = new BNButton(box);
    auto *boxRow = new QHBoxLayout;
    boxRow->addStretch(kLabelStretch);
    auto *boxCell = new QHBoxLayout;
    boxCell->setContentsMargins(12, 0, 0, 0);
    boxCell->addWidget(saveBox_);
    boxCell->addStretch(1);
    boxRow->addLayout(boxCell, kFieldStretch);
    column->addLayout(boxRow);

    column->addWidget(fieldRow(database, "last_data_import_sql_database", true));
    // Table names belong to one database, so a changed database name drops both the chosen table
    // and the fetched list, and the next click on the table button fetches again. The connection
    // is made after the controllers were filled, so a table from a given connection survives
    // construction.
    connect(state_.controllers[database], &BNTextController::textChanged, this, [this] {
        state_.controllers[sheet]->setText(QString());
        state_.tableNames.clear();
        refresh();
    });

    BNButtonOptions table;
    // refresh gets this label back from the button's options and casts it to QLabel, so the child
    // must remain a QLabel.
    table.child = new QLabel;
    table.child->setContentsMargins(8, 0, 8, 0);
    table.height = kFieldHeight;
    table.border = BNBorderSide{1, QColor::fromRgba(kBorder)};
    table.cornerRadius = 4;
    table.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    table.onTap = [this] { onSheets(); };
    // Must be created before the sheet row, where fieldRow inserts it.
    table_ = new BNButton(table);
    column->addWidget(fieldRow(sheet, "last_data_import_sql_sheet", false));
    column->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch(1);
    test_ = secondaryButton(translated("last_data_import_sql_link_test"), [this] { onTestConnect(); });
    actions->addWidget(test_);
    BNDialogActionBar::Options bar;
    bar.negativeText = translated("generic_cancel");
    bar.positiveText = translated("generic_sure");
    bar.dismissAfterClick = false;
    bar.onNegative = [this](QWidget *) { logic_->overlay().dismissContaining(this); };
    bar.onPositive = [this](QWidget *) { onSure(); };
    actions->addWidget(new BNDialogActionBar(bar));
    column->addLayout(actions);
    // Comes last because refresh uses the password field, the eye, the save box and the table
    // button without testing those pointers for null.
    refresh();
}

// Builds one line of the form: a right-aligned label, with a red star if required, and the input
// beside it. For sheet the input is the table button; for the others it is a framed field bound to
// the controller of that Field, with the eye button added for password.
QWidget *SqlData::fieldRow(Field which, const char *labelKey, bool required)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const QString star = required ? QStringLiteral("<span style=\"color:%1\">*</span>").arg(QColor::fromRgba(kRequired).name())
                                  : QString();
    // The label is shown as rich text for the star's colour, so the translated text is escaped to
    // keep characters such as < from being read as markup.
    QLabel *name = label(star + LocaleUtil::marks().caption(translated(labelKey).toHtmlEscaped()));
    name->setTextFormat(Qt::RichText);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(name, kLabelStretch);
    if (which == sheet) {
        line->addWidget(table_, kFieldStretch);
        return row;
    }
    BNTextField::Options options;
    options.controller = state_.controllers[which];
    options.hint = translated("hint_input");
    options.textStyle = BNTextStyle{QColor::fromRgba(kText), 12, 400, std::nullopt};
    fields_[which] = new BNTextField(options);
    auto *cell = new QWidget;
    auto *cellLine = new QHBoxLayout(cell);
    cellLine->setContentsMargins(0, 0, 0, 0);
    cellLine->setSpacing(4);
    cellLine->addWidget(framedField(fields_[which]), 1);
    if (which == password)
        cellLine->addWidget(eye_);
    line->addWidget(cell, kFieldStretch);
    return row;
}

void SqlData::refresh()
{
    if (QLineEdit *line = fields_[password]->lineEdit())
        line->setEchoMode(state_.obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
    // The eye shows its selected icon while the password is readable, which is the reverse of
    // obscurePassword.
    eye_->setSelected(!state_.obscurePassword);
    saveBox_->setSelected(state_.savePassword);
    auto *shown = static_cast<QLabel *>(table_->options().child);
    const QString chosen = state_.controllers[sheet]->text();
    shown->setText(chosen.isEmpty() ? translated("hint_choose") : chosen);
    BNPalette::setTextColor(shown, QColor::fromRgba(chosen.isEmpty() ? kGrey : kText));
}

std::optional<SQLConnectionBean> SqlData::getSQLConnectionBean() const
{
    for (const FieldKeys &required : kRequiredFields) {
        // Stops at the first empty field, so one toast appears at a time: with host and port both
        // empty, only host is named. The table is not among the required fields, and bean.sheets
        // may be empty.
        if (state_.controllers[required.field]->text().isEmpty()) {
            AppOverlay::toast(translated("hint_input") + translated(required.labelKey));
            return std::nullopt;
        }
    }
    SQLConnectionBean bean;
    bean.vendor = vendor_;
    bean.linkName = state_.controllers[linkName]->text();
    bean.host = state_.controllers[host]->text();
    bean.port = state_.controllers[port]->text();
    bean.user = state_.controllers[user]->text();
    bean.password = state_.controllers[password]->text();
    bean.database = state_.controllers[database]->text();
    bean.sheets = state_.controllers[sheet]->text();
    return bean;
}

QFuture<void> SqlData::onTestConnect()
{
    // The bean is a local of the coroutine and so stays alive across the wait below.
    const std::optional<SQLConnectionBean> bean = getSQLConnectionBean();
    if (bean)
        co_await logic_->onSQLConnectionTest(*bean);
}

QFuture<void> SqlData::onSheets()
{
    const std::optional<SQLConnectionBean> bean = getSQLConnectionBean();
    if (!bean)
        co_return;
    // Closing the dialog during a wait can destroy the page. self is therefore tested after each
    // co_await before a member is touched.
    QPointer<SqlData> self(this);
    if (state_.tableNames.isEmpty()) {
        const QStringList names = co_await logic_->getSqlAllSheets(*bean);
        if (!self)
            co_return;
        state_.tableNames = names;
    }
    // An empty answer opens no list. Since tableNames stays empty, the next click asks again.
    if (state_.tableNames.isEmpty())
        co_return;
    const QVariant chosen = co_await BNDialogHelper::showAttach(
        Qt::AlignBottom | Qt::AlignLeft, tableList(state_.tableNames, state_.controllers[sheet]->text(), table_->width()),
        table_);
    // A list closed without a choice need not carry a QString, so the type is checked first and
    // the current table is kept otherwise.
    if (self && chosen.metaType() == QMetaType::fromType<QString>())
        chooseTable(chosen.toString());
}

QFuture<void> SqlData::onSure()
{
    const std::optional<SQLConnectionBean> bean = getSQLConnectionBean();
    // The bean holds the typed password even when the box is not ticked; the separate flag carries
    // the user's choice to importSQL.
    if (bean)
        co_await logic_->importSQL(this, *bean, state_.savePassword);
}

void SqlData::toggleSavePassword()
{
    state_.savePassword = !state_.savePassword;
    refresh();
}

void SqlData::toggleObscurePassword()
{
    state_.obscurePassword = !state_.obscurePassword;
    refresh();
}

void SqlData::chooseTable(const QString &name)
{
    // Leaves tableNames alone, so the list can reopen without a fetch and then marks this name as
    // the current one.
    state_.controllers[sheet]->setText(name);
    refresh();
}
