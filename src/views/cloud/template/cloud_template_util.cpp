#include "views/cloud/template/cloud_template_util.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/save_util.h"
#include "app/utils/template_util.h"
#include "async/future_await.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/template/subview/scene_check_bar.h"

#include <QPointer>

#include <nlohmann/json.hpp>

CloudTemplateUtil::CloudTemplateUtil(EventBus &bus, QObject *parent) : TemplatePageList(parent), bus_(bus) {}

CloudTemplateUtil::~CloudTemplateUtil()
{
    close();
}

void CloudTemplateUtil::loadConfig()
{
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        if (const auto *grid = message.as<SearchBarGridCloudEvent>()) {
            if (grid->data != isGrid) {
                isGrid = grid->data;
                updateUI();
            }
        } else if (const auto *search = message.as<SearchBarSearchCloudEvent>()) {
            keyword = search->data;
            isSearched = true;
            onRefresh();
        } else if (message.is<SearchBarRefreshCloudEvent>() || message.is<TemplateNetDeleteEvent>()
                   || message.is<TemplateNetRefreshEvent>() || message.is<UserChangeEvent>()) {
            onRefresh();
        } else if (message.is<UnitChangeEvent>()) {
            updateUI();
        }
    });
}

QFuture<bool> CloudTemplateUtil::loadData()
{
    return loadMyTemplates();
}

void CloudTemplateUtil::pageTaken(LoadOutcome outcome)
{
    isNetError = outcome == LoadOutcome::failed;
    // Signed out, nothing answered the search yet.
    if (outcome != LoadOutcome::signedOut)
        isSearched = false;
    updateCheckCount();
}

void CloudTemplateUtil::onCheckOne(int row)
{
    if (scene_check::checkOne(templates, row, isCheckAll, checkCount))
        updateUI();
}

void CloudTemplateUtil::onCheckAll()
{
    if (scene_check::checkAll(templates, isCheckAll, checkCount))
        updateUI();
}

void CloudTemplateUtil::updateCheckCount()
{
    scene_check::countChecked(templates, isCheckAll, checkCount);
}

void CloudTemplateUtil::onMore(QWidget *moreButton, int row)
{
    TemplateMoreOptions options;
    options.showDownload = true;
    openMoreMenu(moreButton, row, options);
}

void CloudTemplateUtil::onTapScene(const TemplateBean &templateBean)
{
    TemplateBean copy = templateBean.copyNew();
    MainLogic::openTemplate(copy);
}

bool CloudTemplateUtil::cannotDeleteSome()
{
    return scene_check::refuseDeletingTicked(templates);
}

QFuture<bool> CloudTemplateUtil::onDelete()
{
    if (cannotDeleteSome())
        co_return false;
    const QPointer<CloudTemplateUtil> self(this);
    if (!co_await scene_check::confirmDelete(QStringLiteral("template_delete"), QStringLiteral("dialog_delete_record"))
        || !self)
        co_return false;
    co_return co_await AppOverlay::behindLoading(deleteSome());
}

QFuture<bool> CloudTemplateUtil::deleteSome()
{
    // The list may be gone when the answer comes; the bus is the application's.
    EventBus &bus = bus_;
    QStringList ids;
    nlohmann::ordered_json body = {{"ids", nlohmann::ordered_json::array()}};
    for (const TemplateBean &bean : templates) {
        if (bean.listSelected) {
            ids << bean.id;
            body["ids"].push_back(bean.id.toStdString());
        }
    }
    const std::optional<NetResponse> answer = co_await netClient().post<NetResponse>(QLatin1String(removePath), body);
    if (!answer || answer->failure())
        co_return false;
    bool localDeleted = false;
    for (const QString &id : ids) {
        const std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(QString(), id);
        if (!row)
            continue;
        // The cloud copy is gone either way; a local row the database keeps is only logged, as it still
        // opens from its file.
        if (!LocalTemplates::remove(row->db_id, row->db_filePath, row->db_fileBookmark, row->id)) {
            qWarning() << "template" << row->db_id << "could not be deleted from the template database";
            continue;
        }
        SaveUtil::removeRelativeTemplate(*row);
        localDeleted = true;
    }
    if (localDeleted)
        bus.fire(TemplateLocalDeleteEvent{});
    AppOverlay::toastKey(QStringLiteral("success_delete"));
    bus.fire(TemplateNetDeleteEvent{});
    co_return true;
}

void CloudTemplateUtil::close()
{
    subscription_.cancel();
}
