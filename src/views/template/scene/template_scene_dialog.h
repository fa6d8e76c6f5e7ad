// The template selection dialog: the tree of classifications at the left and the templates of the chosen
// one at the right; choosing a template ends the dialog with it, its close button with none.
#pragma once

#include "app/bean/app_fun.h"
#include "views/template/scene/template_scene_util.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class SceneTreeNodeWidget;
class TemplateContentPage;

class TemplateSceneDialog : public QWidget {
    Q_OBJECT
public:
    TemplateSceneDialog(const QString &filterCode, AppFun fun, QWidget *parent = nullptr);

    // Registers the dialog as the page of showTemplateSceneDialog.
    static void installPage();

    TemplateSceneUtil *util() { return &m_util; }
    // The rows of the tree as they show now; empty until the tree has loaded.
    QList<SceneTreeNodeWidget *> rows() const;
    SceneTreeNodeWidget *row(const QString &key) const;
    // nullptr until the tree has loaded.
    TemplateContentPage *contentPage() const { return m_content; }

private:
    void rebuild();
    void rebuildTree();

    TemplateSceneUtil m_util;
    QWidget *m_body;
    QWidget *m_tree = nullptr;
    QVBoxLayout *m_treeColumn = nullptr;
    QList<QPointer<SceneTreeNodeWidget>> m_rows;
    TemplateContentPage *m_content = nullptr;
};
