/*
 * Builds the import dialog from its arguments and ties it to one controller and one window. A
 * builder placed in the dialog registry unpacks the loosely typed arguments; the constructor then
 * finds or registers the controller, lays the bars, the label preview and the table over its
 * state, and refreshes them on the controller's updateUI signal. The size follows the host
 * window's height through an event filter. A dialog that registered the controller itself also
 * initialises, loads, closes and removes it, and deletes its child widgets before doing so.
 */
#include "views/template/data_source/import/import_data_source_dialog.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_title_bar.h"
#include "design/overlay_manager.h"
#include "design/table_view/material_table_view.h"
#include "views/dialog/dialog_pages.h"
#include "views/template/data_source/import/component/data_source_bar.h"
#include "views/template/data_source/import/component/left_relation_view.h"
#include "views/template/data_source/import/component/serach_bar.h"
#include "views/screen_context.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The registry carries the earlier records opaque; anything but the lists this dialog gave out reads as none.
template <class T>
std::optional<QList<T>> listOf(const QVariant &value)
{
    // The type must match exactly, so a value that could merely be converted to the list also
    // gives none. An empty list of the right type passes through and is sorted out when the table
    // is loaded.
    if (value.metaType() != QMetaType::fromType<QList<T>>())
        return std::nullopt;
    return value.value<QList<T>>();
}

} // namespace

void ImportDataSourceDialog::installPage(const ScreenContext &context)
{
    dialogPages().importDataSource = [context](const ImportDataSourceArgs &given) -> QWidget * {
        Args args;
        args.docBean = given.docBean;
        // A mode of another type leaves the default of Args, which is variable.
        if (given.relationMode.metaType() == QMetaType::fromType<ImportDataRelationMode>())
            args.relationMode = given.relationMode.value<ImportDataRelationMode>();
        args.templateBean = given.templateBean;
        if (!given.sheetName.isEmpty())
            args.earlier.sheetName = given.sheetName;
        if (!given.allSheets.isEmpty())
            args.earlier.allSheets = given.allSheets;
        args.earlier.headDataList = listOf<TableHeadData>(given.headDataList);
        args.earlier.rowDataList = listOf<TableRowData>(given.rowDataList);
        args.onClose = given.onClose;
        return new ImportDataSourceDialog(std::move(args), context);
    };
}

QSize ImportDataSourceDialog::sizeFor(int windowHeight)
{
    // A window 900 high gives 900 - 120 = 780 and a width of 1092; one 700 high would give 580, so
    // the minimum applies and the dialog is 910 by 650.
    const int height = std::max(kMinHeight, windowHeight - kWindowInset);
    return {int(std::lround(kAspect * height)), height};
}

ImportDataSourceDialog::ImportDataSourceDialog(Args args, const ScreenContext &context, QWidget *parent)
    : QWidget(parent), locator_(context.services.locator), overlay_(context.overlay), onClose_(std::move(args.onClose))
{
    // When a controller is found, the document, mode, template and earlier records in args go
    // unused; only onClose is taken from them.
    logic_ = ImportDataSourceLogic::find(locator_);
    if (!logic_) {
        auto state = std::make_unique<ImportDataSourceState>(std::move(args.docBean), args.relationMode,
                                                             std::move(args.templateBean), std::move(args.earlier));
        logic_ = locator_.put(std::make_unique<ImportDataSourceLogic>(std::move(state), context.services.bus));
        ownsLogic_ = true;
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(this);
    column->addWidget(content_);
    auto *layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<ImportDataSourceDialog> self(this);
    titleBar_ = new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("last_data_import")), [self] {
        if (!self)
            return;
        if (self->onClose_)
            self->onClose_(self, *self->logic_);
        else
            BNDialogHelper::dismissFrom(self);
    });
    layout->addWidget(titleBar_);
    dataSourceBar_ = new DataSourceBar(logic_, content_);
    dataSourceBar_->setContentsMargins(kMargin, 0, kMargin, 0);
    layout->addWidget(dataSourceBar_);
    searchBar_ = new DataSourceSearchBar(logic_, content_);
    searchBar_->setContentsMargins(kMargin, 0, kMargin, 0);
    layout->addWidget(searchBar_);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(kMargin, 0, kMargin, kMargin);
    body->setSpacing(kLeftGap);
    leftView_ = new LeftRelationView(logic_, content_);
    leftView_->setFixedWidth(kLeftWidth);
    body->addWidget(leftView_);
    tableView_ = new MaterialTableView(&logic_->state().tableController, std::nullopt, false,
                                       logic_->state().isBreakLink(), content_);
    body->addWidget(tableView_, 1);
    layout->addLayout(body, 1);

    connect(logic_, &ImportDataSourceLogic::updateUI, this, &ImportDataSourceDialog::rebuild);
    updateViewSize();
    // onInit adds a table listener each time it runs, so a controller found in the locator is not
    // initialised or loaded again here.
    if (ownsLogic_) {
        logic_->onInit();
        // The first load starts once the dialog is on screen, so its overlay comes above the dialog.
        QTimer::singleShot(0, logic_, [logic = logic_] { logic->onReady(); });
    }
    rebuild();
}

ImportDataSourceDialog::~ImportDataSourceDialog()
{
    if (window_)
        window_->removeEventFilter(this);
    // The views listen to the table, which goes with the controller.
    delete content_;
    if (ownsLogic_) {
        logic_->onClose();
        locator_.remove<ImportDataSourceLogic>();
    }
}

void ImportDataSourceDialog::updateViewSize()
{
    QWidget *window = overlay_.host();
    if (!window)
        window = parentWidget() ? parentWidget()->window() : nullptr;
    // The filter moves along with the window, so resize events arrive from the current one only.
    if (window != window_) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = window;
        if (window_)
            window_->installEventFilter(this);
    }
    // Without a window the height counts as 0, which gives the minimum size.
    const QSize size = sizeFor(window_ ? window_->height() : 0);
    // viewSize_ starts out invalid, so the first call gets past this check.
    if (size == viewSize_)
        return;
    viewSize_ = size;
    setFixedSize(viewSize_);
    updateGeometry();
}

bool ImportDataSourceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        updateViewSize();
    // The resize is only observed here and goes on to the window.
    return QWidget::eventFilter(watched, event);
}

void ImportDataSourceDialog::rebuild()
{
    dataSourceBar_->rebuild();
    searchBar_->rebuild();
    leftView_->rebuild();
    // Read again on each rebuild, because onBreakLink changes the relation mode while the dialog
    // is open.
    tableView_->setCheckDisabled(logic_->state().isBreakLink());
}
