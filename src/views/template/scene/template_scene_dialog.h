// The template selection dialog: the tree of classifications at the left and the templates of the chosen
// one at the right; choosing a template ends the dialog with it, its close button with none.
#pragma once

#include "app/bean/app_fun.h"
#include "app/utils/cache/screen_settings.h"
#include "views/template/scene/template_scene_util.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class EventBus;
class QHBoxLayout;
struct ScreenContext;
class QVBoxLayout;
class SceneTreeNodeWidget;
class TemplateContentPage;

class TemplateSceneDialog : public QWidget {
    Q_OBJECT
public:
    TemplateSceneDialog(const QString &filterCode, AppFun fun, const ScreenContext &context, QWidget *parent = nullptr);

    // Registers the dialog as the page of showTemplateSceneDialog.
    static void installPage(const ScreenContext &context);

    TemplateSceneUtil *util() { return &util_; }
    // The rows of the tree as they show now; empty until the tree has loaded.
    QList<SceneTreeNodeWidget *> rows() const;
    SceneTreeNodeWidget *row(const QString &key) const;
    // nullptr until the tree has loaded.
    TemplateContentPage *contentPage() const { return content_; }

private:
    void rebuild();
    void rebuildTree();

    EventBus &bus_;
    ScreenSettings settings_;
    TemplateSceneUtil util_;
    QWidget *body_;
    QWidget *tree_ = nullptr;
    QVBoxLayout *treeColumn_ = nullptr;
    QList<QPointer<SceneTreeNodeWidget>> rows_;
    TemplateContentPage *content_ = nullptr;
};
