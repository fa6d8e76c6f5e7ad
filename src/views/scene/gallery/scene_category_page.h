// A top-level classification with sub-classifications: its chips and the chosen chip's list.
#pragma once

#include <QWidget>

#include <memory>

class QVBoxLayout;
class SceneListWidget;
class SceneTabBar2;
struct ScenePageBean;

class SceneCategoryPage : public QWidget {
    Q_OBJECT
public:
    explicit SceneCategoryPage(std::shared_ptr<ScenePageBean> node, QWidget *parent = nullptr);

    void rebuild();

    SceneTabBar2 *chips() const { return m_chips; }
    SceneListWidget *listWidget() const { return m_list; }

private:
    std::shared_ptr<ScenePageBean> m_node;
    QVBoxLayout *m_layout;
    SceneTabBar2 *m_chips = nullptr;
    SceneListWidget *m_list = nullptr;
};
