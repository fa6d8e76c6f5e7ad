/*
 * Builds the dialog around one AddDataFileLogic controller, which is either found in the service
 * locator or created and registered there. The controller holds the index of the page in front: a
 * tap on a kind entry calls setStackIndex, the controller emits updateUI, and refresh copies the
 * index into the page stack and the entry highlights. The rows of kEntries, the pages of the stack
 * and the controller's index constants therefore have to keep one common order. installPage must
 * have run before the dialog registry can create this dialog.
 */
#include "views/template/data_source/add/add_data_file/add_data_file_dialog.h"

#include "app/utils/app_fun_util.h"
#include "app/utils/app_overlay.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "design/bn_button.h"
#include "design/bn_dialog_title_bar.h"
#include "kesql/fkesqlt_manager.h"
#include "views/dialog/dialog_pages.h"
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"
#include "views/template/data_source/add/add_data_file/component/csv_data.h"
#include "views/template/data_source/add/add_data_file/component/data_page_parts.h"
#include "views/template/data_source/add/add_data_file/component/excel_data.h"
#include "views/template/data_source/add/add_data_file/component/sql_data.h"
#include "views/screen_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using namespace data_page;

constexpr int kEntryHeight = 40;
constexpr int kEntryIcon = 18;
constexpr QRgb kDivider = 0xFFE4E7ED;
constexpr QRgb kEntrySelectedFill = 0xFFEBF1FF;

struct KindEntry {
    const char *icon;
    DatabaseVendor vendor; // SQL pages only
};
// A row's position is its page index: row 3 is SQL Server because kSqlServerIndex is 3. The vendor
// is read for rows 2 to 4 only, so the Excel and CSV rows carry a filler value.
constexpr KindEntry kEntries[] = {{"cloud_excel", DatabaseVendor::Mysql},
                                  {"cloud_csv", DatabaseVendor::Mysql},
                                  {"cloud_my_sql", DatabaseVendor::Mysql},
                                  {"cloud_sql_server", DatabaseVendor::SqlServer},
                                  {"cloud_postgre_sql", DatabaseVendor::Postgres}};

QString entryText(int index)
{
    switch (index) {
    case AddDataFileLogic::kExcelIndex:
        return QStringLiteral("Excel ") + translated("last_data_import_document");
    case AddDataFileLogic::kCsvIndex:
        return translated("last_data_import_text_file");
    case AddDataFileLogic::kMySqlIndex:
        return QStringLiteral("My SQL");
    case AddDataFileLogic::kSqlServerIndex:
        return QStringLiteral("SQL Server");
    default:
        return QStringLiteral("Postgre SQL");
    }
}

// Joins the row's icon name and the state suffix into a resource path: index 1 with "_s.png" gives
// ":/assets/images/cloud_csv_s.png".
QPixmap entryIcon(int index, const char *suffix)
{
    return QPixmap(QStringLiteral(":/assets/images/") + QLatin1String(kEntries[index].icon) + QLatin1String(suffix));
}

} // namespace

void AddDataFileDialog::installPage(const ScreenContext &context)
{
    // The context is captured by value because the factory runs later, after the caller's
    // reference may have ended.
    dialogPages().addDataFile = [context](const std::optional<DocBean> &docBean,
                                          std::optional<FileDocType> singleDocType) {
        return new AddDataFileDialog(context, docBean, singleDocType);
    };
    // The bridge gets two callables, one that shows a message and one that turns a text key into
    // the current language's text.
    FkesqltManager::instance().setNotifier(
        {&AppOverlay::toast, [](const QString &key) { return LocaleTextUtil::text(key); }});
}

AddDataFileDialog::AddDataFileDialog(const ScreenContext &context, const std::optional<DocBean> &docBean,
                                     std::optional<FileDocType> singleDocType, QWidget *parent)
    : QWidget(parent), logic_(context.services.locator.find<AddDataFileLogic>()), locator_(context.services.locator)
{
    // With a controller already registered, docBean and singleDocType are not looked at; the
    // dialog shows that controller's state.
    if (!logic_) {
        logic_ = new AddDataFileLogic({0, std::nullopt, docBean, singleDocType}, context.services.bus, context.overlay,
                                      this);
        locator_.put(logic_.data());
        // Must run before the pages are built, since it fills the connection handed to the SQL
        // pages and picks the first page.
        logic_->onInit();
    }
    const AddDataFileState &state = logic_->state();
    // Taken from the controller's state and not from the argument, so that a reused controller
    // decides the layout.
    const bool single = state.singleDocType.has_value();
    setFixedSize(single ? kSingleSize : kFullSize);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = single ? AppFunUtil::funTitleDocType(*state.singleDocType) + QLatin1Char(' ')
                                       + translated("dialog_connect_info")
                                 : translated("last_data_import");
    title_ = new BNDialogTitleBar(title);
    column->addWidget(title_);

    stack_ = new QStackedWidget;
    stack_->addWidget(new ExcelData(logic_));
    stack_->addWidget(new CsvData(logic_));
    // Appends pages 2 to 4 after Excel and CSV, so each lands at its own index with the vendor of
    // the same row.
    for (int index = AddDataFileLogic::kMySqlIndex; index <= AddDataFileLogic::kPostgresIndex; ++index)
        stack_->addWidget(new SqlData(logic_, kEntries[index].vendor, state.connection));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The single dialog leaves out just the kind column. All five pages are still built, so
    // indexes keep their meaning and a lone PostgreSQL page is still page 4.
    if (!single) {
        body->addWidget(kindColumn());
        auto *divider = new QWidget;
        divider->setFixedWidth(1);
        divider->setAutoFillBackground(true);
        divider->setPalette(QPalette(QColor::fromRgba(kDivider)));
        body->addWidget(divider);
    }
    body->addWidget(stack_, 1);
    column->addLayout(body, 1);

    connect(logic_, &AddDataFileLogic::updateUI, this, &AddDataFileDialog::refresh);
    // onInit emits no signal, so the first page and highlight are set by hand.
    refresh();
}

// A controller created here is a child object, which QWidget deletes after this body, so it can
// still be compared. The comparison leaves the registration alone when the locator holds a
// different controller.
AddDataFileDialog::~AddDataFileDialog()
{
    if (logic_ && locator_.find<AddDataFileLogic>() == logic_)
        locator_.remove<AddDataFileLogic>();
}

QWidget *AddDataFileDialog::kindColumn()
{
    auto *kinds = new QWidget;
    kinds->setFixedWidth(kKindColumnWidth);
    auto *column = new QVBoxLayout(kinds);
    column->setContentsMargins(16, kMargin, 16, kMargin);
    column->setSpacing(4);
    QLabel *group = label(translated("last_data_import_data_source_type"), kGrey);
    group->setContentsMargins(8, 0, 0, 8);
    column->addWidget(group);
    for (int index = 0; index < int(std::size(kEntries)); ++index) {
        BNButtonOptions o;
        o.text = entryText(index);
        o.textStyle = BNTextStyle{QColor::fromRgba(kText), 13, 400, std::nullopt};
        o.selectedTextStyle = o.textStyle->withColor(QColor::fromRgba(kAccent));
        o.icon = entryIcon(index, "_n.png");
        o.selectedIcon = entryIcon(index, "_s.png");
        o.iconSize = QSize(kEntryIcon, kEntryIcon);
        o.spacing = 8;
        o.height = kEntryHeight;
        o.cornerRadius = 4;
        o.selectedFillColor = QColor::fromRgba(kEntrySelectedFill);
        o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        o.contentPadding = QMargins(12, 0, 12, 0);
        // The button changes nothing itself; the new page and highlight arrive through updateUI.
        // The controller is held weakly, hence the check.
        o.onTap = [this, index] {
            if (logic_)
                logic_->setStackIndex(index);
        };
        auto *entry = new BNButton(o);
        entries_.append(entry);
        column->addWidget(entry);
    }
    column->addStretch(1);
    return kinds;
}

void AddDataFileDialog::refresh()
{
    // Falls back to the Excel page once the controller is gone.
    const int index = logic_ ? logic_->state().stackIndex : 0;
    stack_->setCurrentIndex(index);
    // Sets every entry, which also clears the previous highlight; the single dialog has no entries
    // and skips this.
    for (int i = 0; i < entries_.size(); ++i)
        entries_[i]->setSelected(i == index);
}

// Null for an SQL page's index or one outside the stack, because qobject_cast yields null for
// another type and for a null widget.
FileDataPage *AddDataFileDialog::filePage(int index) const
{
    return qobject_cast<FileDataPage *>(stack_->widget(index));
}

SqlData *AddDataFileDialog::sqlPage(int index) const
{
    return qobject_cast<SqlData *>(stack_->widget(index));
}
