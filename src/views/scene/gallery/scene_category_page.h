// A top-level classification with sub-classifications: its chips and the chosen chip's list.
#pragma once

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class SceneListWidget;
class SceneTabBar2;
struct ScenePageBean;

class SceneCategoryPage : public QWidget {
    Q_OBJECT
public:
    explicit SceneCategoryPage(std::shared_ptr<ScenePageBean> node, QWidget *parent = nullptr);

    void rebuild();

    SceneTabBar2 *chips() const { return chips_; }
    SceneListWidget *listWidget() const { return list_; }

private:
    std::shared_ptr<ScenePageBean> node_;
    QVBoxLayout *layout_;
    QHBoxLayout *chipRow_;
    SceneTabBar2 *chips_ = nullptr;
    SceneListWidget *list_ = nullptr;
};
