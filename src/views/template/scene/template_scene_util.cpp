#include "views/template/scene/template_scene_util.h"

#include "app/net/net_client.h"
#include "app/utils/locale_text_util.h"
#include "views/dialog/dialog_registry.h"

#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace {

ClassificationBean named(const char *id, const char *key)
{
    ClassificationBean bean;
    bean.id = QString::fromLatin1(id);
    bean.name = LocaleTextUtil::text(QString::fromLatin1(key));
    return bean;
}

void expandAll(QList<SceneTreeNode> &nodes)
{
    for (SceneTreeNode &node : nodes) {
        node.expanded = true;
        expandAll(node.children);
    }
}

// The same search over a tree that can be changed or only read.
template <class Nodes>
auto findIn(Nodes &nodes, const QString &key) -> decltype(&*nodes.begin())
{
    for (auto &node : nodes) {
        if (node.key == key)
            return &node;
        if (auto *found = findIn(node.children, key))
            return found;
    }
    return nullptr;
}

void collectVisible(const QList<SceneTreeNode> &nodes, QList<const SceneTreeNode *> &shown)
{
    for (const SceneTreeNode &node : nodes) {
        shown << &node;
        if (node.expanded)
            collectVisible(node.children, shown);
    }
}

} // namespace

void SceneTreeController::expandAll()
{
    ::expandAll(roots);
}

void SceneTreeController::toggle(const QString &key)
{
    if (SceneTreeNode *node = findIn(roots, key))
        node->expanded = !node->expanded;
}

QList<const SceneTreeNode *> SceneTreeController::visibleNodes() const
{
    QList<const SceneTreeNode *> shown;
    collectVisible(roots, shown);
    return shown;
}

const SceneTreeNode *SceneTreeController::find(const QString &key) const
{
    return findIn(roots, key);
}

TemplateSceneUtil::TemplateSceneUtil(QObject *parent)
    : QObject(parent), myClassification(named(myId, "template_my")),
      sceneClassification(named(sceneId, "template_scene")),
      recentClassification(named("mylocal", "template_recently_used"))
{
    myClassification.children = {recentClassification, named("mynet", "template_net")};
    mCategory = recentClassification;
}

QFuture<void> TemplateSceneUtil::loadData()
{
    NetClient::Options options;
    options.showErrorToast = false;
    options.queryParameters.addQueryItem(QStringLiteral("customized"), QStringLiteral("1"));
    if (!filterCode.isEmpty())
        options.queryParameters.addQueryItem(QStringLiteral("feature"), filterCode);
    const auto request = netClient().get<QList<ClassificationBean>>(
        QLatin1String(path),
        [](const NetClient::Json &data) {
            QList<ClassificationBean> list;
            if (data.is_array()) {
                for (const NetClient::Json &one : data)
                    list << ClassificationBean::fromJson(one);
            }
            return list;
        },
        options);
    return showLoading(request).then(this, [this](const BNLoadingResult<std::optional<QList<ClassificationBean>>> &answer) {
        const std::optional<QList<ClassificationBean>> list = answer.value().value_or(std::nullopt);
        if (list) {
            for (const ClassificationBean &classification : *list)
                sceneClassification.children << classification.copyNew();
        }
        nodes = traverseNodes({myClassification, sceneClassification}, 0);
        treeController.roots = nodes;
        treeController.expandAll();
        updateUI();
    });
}

QList<SceneTreeNode> TemplateSceneUtil::traverseNodes(const QList<ClassificationBean> &classifications, int depth)
{
    QList<SceneTreeNode> built;
    for (const ClassificationBean &classification : classifications) {
        SceneTreeNode node;
        node.key = classification.id;
        node.label = classification.name;
        node.children = traverseNodes(classification.children, depth + 1);
        node.parent = !classification.children.isEmpty();
        node.data = TreeBean<ClassificationBean>{classification, depth};
        built << node;
    }
    return built;
}

void TemplateSceneUtil::changeCategory(const ClassificationBean &classification)
{
    mCategory = classification;
    updateUI();
}

void TemplateSceneUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
}
