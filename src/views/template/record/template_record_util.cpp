#include "views/template/record/template_record_util.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/db/app_database.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/time_util.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/template/subview/scene_check_bar.h"

#include <QDate>
#include <QTimeZone>

#include <memory>

namespace {

// The record table keeps an end day as its start plus a fixed day's length; this gives the value that makes
// it reach the day's true last millisecond, also on days that daylight saving time makes shorter or longer.
std::optional<qint64> endOfDayFilter(const std::optional<QString> &day)
{
    if (!day)
        return std::nullopt;
    const QDate date = QDate::fromString(*day, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    const qint64 nextMidnight = QDateTime(date.addDays(1), QTime(0, 0), TimeUtil::localZone()).toMSecsSinceEpoch();
    return nextMidnight - 1 - AppDatabase::endOfDayMs;
}

} // namespace

TemplateRecordUtil::TemplateRecordUtil(EventBus &bus, OverlayManager &overlay, QObject *parent)
    : QObject(parent), bus_(bus), overlay_(overlay)
{
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        if (message.is<PrintRecordRefreshEvent>() || message.is<UserChangeEvent>())
            onRefresh();
        else if (message.is<UnitChangeEvent>())
            updateUI();
    });
    connect(&textFocusNode, &SceneFocusNode::focusChanged, this, &TemplateRecordUtil::textFocusNodeChange);
}

QFuture<bool> TemplateRecordUtil::loadData()
{
    return loadTemplateData();
}

QFuture<bool> TemplateRecordUtil::loadTemplateData()
{
    const quint64 load = ++latestLoad_;
    isLoading = true;
    const qint64 pages = LocalTemplates::totalPages(filter());
    return loadLocalTemplateData().then(this, [this, load, pages](const QList<TemplateBean> &rows) {
        if (load != latestLoad_)
            return false;
        totalPage = std::max<qint64>(1, pages);
        templates = rows;
        isLoading = false;
        updateCheckCount();
        updateUI();
        return true;
    });
}

QFuture<QList<TemplateBean>> TemplateRecordUtil::loadLocalTemplateData() const
{
    return CacheDBUtil::queryTemplatesOnWorkers(filter(), (page - 1) * pageSize);
}

QFuture<bool> TemplateRecordUtil::onRefresh()
{
    page = 1;
    return loadData();
}

QFuture<bool> TemplateRecordUtil::onSearch(const QString &text)
{
    searchText = text;
    textController.setText(text);
    return onRefresh();
}

QFuture<bool> TemplateRecordUtil::onSearchBarRefresh()
{
    return loadData();
}

void TemplateRecordUtil::onSwitch(bool grid)
{
    if (grid == isGrid)
        return;
    isGrid = grid;
    updateUI();
}

QFuture<void> TemplateRecordUtil::onDate(QWidget *context)
{
    isDateOpen = true;
    updateUI();
    DateDialogOptions options;
    options.single = false;
    options.startTime = startTime.value_or(QString());
    options.endTime = endTime.value_or(QString());
    options.targetContext = context;
    options.usePenetrate = true;
    options.onDismiss = [self = QPointer<TemplateRecordUtil>(this)] {
        if (!self)
            return;
        self->isDateOpen = false;
        self->updateUI();
    };
    return showDateDialog(options).then(this, [this](const std::optional<DateSelection> &selection) {
        const DateRange *range = selection ? std::get_if<DateRange>(&*selection) : nullptr;
        if (!range)
            return;
        if (range->start.isValid())
            startTime = TimeUtil::date_time_yyyy_MM_dd(range->start);
        if (range->end.isValid())
            endTime = TimeUtil::date_time_yyyy_MM_dd(range->end);
        updateUI();
        onRefresh();
    });
}

QFuture<bool> TemplateRecordUtil::onDateClear()
{
    startTime.reset();
    endTime.reset();
    updateUI();
    return onRefresh();
}

QFuture<bool> TemplateRecordUtil::onPageChange(int index)
{
    page = index + 1;
    updateUI();
    return loadData();
}

void TemplateRecordUtil::onCheckOne(int row)
{
    if (row < 0 || row >= templates.size())
        return;
    templates[row].listSelected = !templates[row].listSelected;
    updateCheckCount();
    updateUI();
}

void TemplateRecordUtil::onCheckAll()
{
    if (templates.isEmpty()) {
        toast("empty_record");
        return;
    }
    isCheckAll = !isCheckAll;
    for (TemplateBean &row : templates)
        row.listSelected = isCheckAll;
    updateCheckCount();
    updateUI();
}

void TemplateRecordUtil::updateCheckCount()
{
    checkCount = 0;
    isCheckAll = false;
    if (templates.isEmpty())
        return;
    checkCount = int(std::count_if(templates.cbegin(), templates.cend(), [](const TemplateBean &row) {
        return row.listSelected;
    }));
    isCheckAll = checkCount == templates.size();
}

QFuture<void> TemplateRecordUtil::onDeleteOne(const TemplateBean &record)
{
    return scene_check::confirmDelete(QStringLiteral("template_delete"), QStringLiteral("dialog_delete_record"))
        .then(this, [this, record](bool confirmed) {
            if (!confirmed || !LocalTemplates::remove(record.db_id, record.db_filePath, {}, {}, true))
                return QtFuture::makeReadyFuture(false);
            toast("success_delete");
            return deleteRefresh();
        })
        .unwrap()
        .then([](bool) {});
}

QFuture<void> TemplateRecordUtil::onDeleteSome()
{
    return scene_check::confirmDelete(QStringLiteral("template_delete"), QStringLiteral("dialog_delete_record"))
        .then(this, [this](bool confirmed) {
            if (!confirmed)
                return QtFuture::makeReadyFuture(false);
            int checked = 0;
            int deleted = 0;
            for (const TemplateBean &row : std::as_const(templates)) {
                if (!row.listSelected)
                    continue;
                ++checked;
                if (LocalTemplates::remove(row.db_id, row.db_filePath, {}, {}, true))
                    ++deleted;
            }
            // Success is claimed only when every checked record went; the reload shows what is left.
            toast(deleted == checked ? "success_delete" : "failure_delete");
            return deleteRefresh(deleted == templates.size());
        })
        .unwrap()
        .then([](bool) {});
}

QFuture<bool> TemplateRecordUtil::deleteRefresh(bool minus)
{
    if (totalPage == 1 || page == 1)
        return onRefresh();
    if (templates.size() == 1 || minus)
        --page;
    return loadData();
}

QFuture<bool> TemplateRecordUtil::checkFileError(const TemplateBean &record)
{
    if (!record.localFileError)
        return QtFuture::makeReadyFuture(false);
    return scene_check::confirmDelete(QStringLiteral("dialog_template_unavailable"), QStringLiteral("dialog_template_unavailable_tip"))
        .then(this, [this, record](bool confirmed) {
            if (!confirmed)
                return QtFuture::makeReadyFuture(true);
            if (!LocalTemplates::remove(record.db_id, record.db_filePath, {}, {}, true))
                AppOverlay::toastKey(QStringLiteral("failure_delete"));
            return onRefresh().then([](bool) { return true; });
        })
        .unwrap();
}

TemplateQuery TemplateRecordUtil::filter() const
{
    TemplateQuery query;
    query.record = true;
    query.title = searchText;
    if (startTime)
        query.timestamp_start = TimeUtil::timestamp(*startTime);
    query.timestamp_end = endOfDayFilter(endTime);
    return query;
}

QFuture<void> TemplateRecordUtil::onTapScene(const TemplateBean &record)
{
    return checkFileError(record).then(this, [this, record](bool unavailable) {
        if (unavailable)
            return;
        if (record.sourceType == 1) {
            bus_.fire(HomeTabChangeEvent{std::make_shared<const TemplateBean>(record)});
            return;
        }
        // Without its row, file and cloud identity the copy is a new label.
        TemplateBean copy = record.copyNew();
        copy.db_id.clear();
        copy.db_filePath.clear();
        copy.id.clear();
        MainLogic::openTemplate(copy);
    });
}

void TemplateRecordUtil::textFocusNodeChange()
{
    if (!textFocusNode.hasFocus())
        textController.setText(searchText);
}

void TemplateRecordUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
}

void TemplateRecordUtil::toast(const char *key) const
{
    overlay_.showToast(LocaleTextUtil::text(key));
}
