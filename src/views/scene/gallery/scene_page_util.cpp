#include "views/scene/gallery/scene_page_util.h"

#include "app/bean/template_page_bean.h"
#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/time_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"

#include <QUrlQuery>

ScenePageUtil::ScenePageUtil(const QString &id, EventBus &bus, Setting<SettingForm::text> sceneFirst, QObject *parent)
    : QObject(parent), classificationId(id), bus_(bus), sceneFirst_(sceneFirst)
{
    if (isFirstScene())
        templates = CacheUtil::getSceneFirstTemplates();
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        if (const auto *published = message.as<SceneRefreshEvent>()) {
            if (published->data == classificationId)
                onRefresh();
        } else if (const auto *refresh = message.as<SearchBarRefreshSceneEvent>()) {
            if (refresh->data == classificationId)
                onSearchBarRefresh();
        } else if (message.is<SearchBarSearchSceneEvent>()) {
            if (!keyword.isEmpty())
                onSearchBarRefresh();
        } else if (const auto *grid = message.as<SearchBarGridSceneEvent>()) {
            if (grid->data != isGrid) {
                isGrid = grid->data;
                updateUI();
            }
        } else if (message.is<UnitChangeEvent>()) {
            updateUI();
        }
    });
}

bool ScenePageUtil::isFirstScene() const
{
    // Search results and a list without a classification are never the first scene, even before any is known.
    return !isSearch && !classificationId.isEmpty() && classificationId == sceneFirst_.get();
}

QFuture<bool> ScenePageUtil::firstLoad()
{
    if (loaded)
        return QtFuture::makeReadyFuture(false);
    loaded = true;
    return onRefresh();
}

QFuture<bool> ScenePageUtil::onRefresh()
{
    page = 1;
    return loadData();
}

QFuture<bool> ScenePageUtil::loadData()
{
    if (keyword.isEmpty() && classificationId.isEmpty())
        return QtFuture::makeReadyFuture(false);
    return loadTemplateData();
}

QFuture<bool> ScenePageUtil::loadTemplateData()
{
    const quint64 load = ++latestLoad_;
    isLoading = true;
    if (templates.isEmpty())
        updateUI();
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("pn"), QString::number(page));
    options.queryParameters.addQueryItem(QStringLiteral("ps"), QString::number(pageSize));
    if (!classificationId.isEmpty())
        options.queryParameters.addQueryItem(QStringLiteral("classifications"), classificationId);
    if (!keyword.isEmpty())
        options.queryParameters.addQueryItem(QStringLiteral("kw"), keyword);
    const int askedPage = page;
    const bool firstScene = keyword.isEmpty() && isFirstScene();
    return netClient()
        .get<TemplatePageBean>(QLatin1String(path), [](const NetClient::Json &data) { return TemplatePageBean::fromJson(data); },
                               options)
        .then(this, [this, load, askedPage, firstScene](const std::optional<TemplatePageBean> &answer) {
            if (load != latestLoad_)
                return true;
            isLoading = false;
            totalPage = answer ? answer->total_page : 1;
            templates = answer ? answer->list : QList<TemplateBean>();
            if (answer && askedPage == 1 && firstScene)
                SettingWrite::logged(CacheUtil::setSceneFirstTemplates(templates), "the first scene's templates");
            updateUI();
            return true;
        });
}

QFuture<bool> ScenePageUtil::onSearchBarRefresh()
{
    return showLoading(loadData()).then([](const BNLoadingResult<bool> &) { return true; });
}

QFuture<bool> ScenePageUtil::onPageChange(int index)
{
    page = index + 1;
    loaded = true;
    updateUI();
    return showLoading(loadData()).then([](const BNLoadingResult<bool> &) { return true; });
}

void ScenePageUtil::onTapScene(const TemplateBean &templateBean)
{
    TemplateBean copy = templateBean.copyNew();
    copy.openTime = TimeUtil::now_timestamp();
    if (MainLogic *main = MainLogic::of())
        main->addTemplateTab(copy);
}

void ScenePageUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
}

void ScenePageUtil::onClose()
{
    subscription_.cancel();
}

void ScenePageBean::onChangeIndex(int newIndex)
{
    if (children.isEmpty() || newIndex == index || newIndex < 0 || newIndex >= children.size())
        return;
    index = newIndex;
    if (ScenePageUtil *list = children.at(index)->pageUtil.get())
        list->firstLoad();
    if (onUpdate)
        onUpdate();
}

ScenePageUtil *ScenePageBean::shownList() const
{
    if (children.isEmpty())
        return pageUtil.get();
    return children.at(qBound(0, index, int(children.size()) - 1))->pageUtil.get();
}

void ScenePageBean::close()
{
    if (pageUtil)
        pageUtil->onClose();
    for (const auto &child : children)
        child->close();
}

SceneSearchUtil::SceneSearchUtil(EventBus &bus, Setting<SettingForm::text> sceneFirst, QObject *parent)
    : SceneSearchBarUtil(parent), pageUtil(std::make_unique<ScenePageUtil>(QString(), bus, sceneFirst)), bus_(bus)
{
    pageUtil->isSearch = true;
}

void SceneSearchUtil::onSearch(const QString &text)
{
    const bool committed = commit(*pageUtil, text);
    updateUI();
    // An empty text brings the tabs back: their lists are kept, so nothing is asked.
    if (committed)
        showLoading(pageUtil->onRefresh());
}

void SceneSearchUtil::onSwitch(bool grid)
{
    if (switchGrid(grid))
        bus_.fire(SearchBarGridSceneEvent{grid});
}

void SceneSearchUtil::onRefresh(const QString &classificationId)
{
    if (!searchText.isEmpty())
        bus_.fire(SearchBarSearchSceneEvent{});
    else
        bus_.fire(SearchBarRefreshSceneEvent{classificationId});
}

void SceneSearchUtil::close()
{
    closeField();
    pageUtil->onClose();
}
