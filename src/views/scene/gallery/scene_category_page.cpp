#include "views/scene/gallery/scene_category_page.h"

#include "app/utils/guarded_call.h"
#include "design/bn_retire.h"
#include "views/scene/gallery/scene_list_widget.h"
#include "views/scene/gallery/scene_page_util.h"
#include "views/scene/scene_tab_bar2.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kChipInset = 16;

} // namespace

SceneCategoryPage::SceneCategoryPage(std::shared_ptr<ScenePageBean> node, QWidget *parent)
    : QWidget(parent), node_(std::move(node)), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The chips start where the tabs' texts above them do.
    chipRow_ = new QHBoxLayout;
    chipRow_->setContentsMargins(kChipInset, kChipInset / 2, kChipInset, kChipInset / 2);
    layout_->addLayout(chipRow_);
    node_->onUpdate = guardedCall(this, &SceneCategoryPage::rebuild);
    rebuild();
}

void SceneCategoryPage::rebuild()
{
    // The chip bar may be the one whose tap got us here.
    BNRetire::later(chips_);
    ScenePageBean *node = node_.get();
    chips_ = SceneTabBar2::make<std::shared_ptr<ScenePageBean>>(
        node->children, node->index, [](const std::shared_ptr<ScenePageBean> &child) { return child->classification.name; },
        [node](const std::shared_ptr<ScenePageBean> &, int chosen) { node->onChangeIndex(chosen); });
    chipRow_->addWidget(chips_);
    ScenePageUtil *shown = node->shownList();
    if (list_ && list_->pageUtil() == shown)
        return;
    if (list_) {
        // The list left keeps its state; only its view goes.
        list_->pageUtil()->onUpdate = nullptr;
        BNRetire::later(list_);
    }
    list_ = new SceneListWidget(shown);
    layout_->addWidget(list_, 1);
}
