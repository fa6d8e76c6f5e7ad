// One row of the selection dialog's classification tree: a tap on a leaf chooses its classification, a
// tap on a node with children folds or unfolds it.
#pragma once

#include "views/template/scene/template_scene_util.h"

#include <QWidget>

class SceneTreeNodeWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 38;
    static constexpr int kRootPicture = 18;
    static constexpr QSize kArrow{14, 11};
    static constexpr QRgb kSelectedFill = 0xFFEBF0FA;

    // The controller is the caller's and must outlive the row.
    SceneTreeNodeWidget(const SceneTreeNode &node, TemplateSceneUtil *controller, QWidget *parent = nullptr);

    const QString &key() const { return node_.key; }
    bool isLeaf() const { return node_.children.isEmpty(); }
    bool isSelected() const;
    // Where the label starts.
    int labelIndent() const;
    void onTap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool isRoot() const;

    SceneTreeNode node_;
    TemplateSceneUtil *controller_;
};
