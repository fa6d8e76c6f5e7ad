#include "views/scene/gallery/scene_category_page.h"

#include "views/scene/gallery/scene_list_widget.h"
#include "views/scene/gallery/scene_page_util.h"
#include "views/scene/scene_tab_bar2.h"

#include <QPointer>
#include <QVBoxLayout>

SceneCategoryPage::SceneCategoryPage(std::shared_ptr<ScenePageBean> node, QWidget *parent)
    : QWidget(parent), m_node(std::move(node)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_node->onUpdate = [self = QPointer<SceneCategoryPage>(this)] {
        if (self)
            self->rebuild();
    };
    rebuild();
}

void SceneCategoryPage::rebuild()
{
    // The chip bar may be the one whose tap got us here.
    if (m_chips) {
        m_chips->hide();
        m_chips->deleteLater();
    }
    ScenePageBean *node = m_node.get();
    m_chips = SceneTabBar2::make<std::shared_ptr<ScenePageBean>>(
        node->children, node->index, [](const std::shared_ptr<ScenePageBean> &child) { return child->classification.name; },
        [node](const std::shared_ptr<ScenePageBean> &, int chosen) { node->onChangeIndex(chosen); });
    m_layout->insertWidget(0, m_chips);
    ScenePageUtil *shown = node->shownList();
    if (m_list && m_list->pageUtil() == shown)
        return;
    if (m_list) {
        // The list left keeps its state; only its view goes.
        m_list->pageUtil()->onUpdate = nullptr;
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new SceneListWidget(shown);
    m_layout->addWidget(m_list, 1);
}
