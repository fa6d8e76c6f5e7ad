// The controller of the template selection dialog: the tree of "my" templates and the server's scene
// classifications, their folded state, and the classification whose templates the right pane lists.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/classification_bean.h"
#include "app/bean/tree_bean.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One row of the tree: a classification, how deep it sits and its sub-classifications.
struct SceneTreeNode {
    QString key; // the classification's id
    QString label; // its name
    QList<SceneTreeNode> children;
    bool expanded = false;
    bool parent = false; // the classification has children
    TreeBean<ClassificationBean> data;
};

// The nodes of the tree and which of them are unfolded.
class SceneTreeController {
public:
    QList<SceneTreeNode> roots;

    void expandAll();
    // Folds or unfolds the first node of that key.
    void toggle(const QString &key);
    // The nodes that show: the roots and the children of every unfolded node, depth first.
    QList<const SceneTreeNode *> visibleNodes() const;
    const SceneTreeNode *find(const QString &key) const;
};

class TemplateSceneUtil : public QObject {
    Q_OBJECT
public:
    static constexpr const char *path = "/api/v1/classification/tree";
    static constexpr const char *myId = "my";
    static constexpr const char *sceneId = "scene";

    // The names of the roots and of "my" templates' entries are translated here.
    explicit TemplateSceneUtil(QObject *parent = nullptr);

    QString filterCode; // empty: no feature filter
    AppFun fun = AppFun::fill;
    std::function<void()> onUpdate;
    SceneTreeController treeController;
    QList<SceneTreeNode> nodes;
    ClassificationBean myClassification;
    ClassificationBean sceneClassification;
    ClassificationBean recentClassification;
    ClassificationBean mCategory;

    // Asks the server for its classifications and builds the tree; the tree has "my" and "scene" however
    // the request ends.
    QFuture<void> loadData();
    static QList<SceneTreeNode> traverseNodes(const QList<ClassificationBean> &classifications, int depth);
    void changeCategory(const ClassificationBean &classification);
    void updateUI();
};
