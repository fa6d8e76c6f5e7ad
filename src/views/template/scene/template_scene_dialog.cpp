#include "views/template/scene/template_scene_dialog.h"

#include "app/utils/guarded_call.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_palette.h"
#include "design/bn_retire.h"
#include "design/bn_style.h"
#include "views/dialog/dialog_pages.h"
#include "views/scene/scene_style.h"
#include "views/template/scene/content/template_content_page.h"
#include "views/template/scene/scene_tree_node_widget.h"
#include "views/screen_context.h"
#include "views/template/scene/template_scene_frame.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kTreePadding = 10;

} // namespace

TemplateSceneDialog::TemplateSceneDialog(const QString &filterCode, AppFun fun, const ScreenContext &context,
                                         QWidget *parent)
    : QWidget(parent), bus_(context.services.bus), settings_(context.settings), body_(new QWidget)
{
    setFixedSize(TemplateSceneFrame::width, TemplateSceneFrame::height);
    BNPalette::fill(this, Qt::white);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("dialog_template_selection"))));
    column->addWidget(body_, 1);
    util_.filterCode = filterCode;
    util_.fun = fun;
    util_.onUpdate = guardedCall(this, &TemplateSceneDialog::rebuild);
    util_.loadData();
}

void TemplateSceneDialog::installPage(const ScreenContext &context)
{
    dialogPages().templateScene = [context](bool, bool, const QString &filterCode, AppFun fun) {
        return new TemplateSceneDialog(filterCode, fun, context);
    };
}

QList<SceneTreeNodeWidget *> TemplateSceneDialog::rows() const
{
    QList<SceneTreeNodeWidget *> shown;
    for (const QPointer<SceneTreeNodeWidget> &row : rows_) {
        if (row)
            shown << row;
    }
    return shown;
}

SceneTreeNodeWidget *TemplateSceneDialog::row(const QString &key) const
{
    for (SceneTreeNodeWidget *one : rows()) {
        if (one->key() == key)
            return one;
    }
    return nullptr;
}

void TemplateSceneDialog::rebuild()
{
    // Until the tree has loaded the area below the title stays empty.
    if (util_.nodes.isEmpty())
        return;
    if (!tree_) {
        auto *row = new QHBoxLayout(body_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(BNScrollBars::styleSheet());
        scroll->setFixedWidth(TemplateSceneFrame::treeWidth);
        tree_ = new QWidget;
        treeColumn_ = new QVBoxLayout(tree_);
        treeColumn_->setContentsMargins(kTreePadding, kTreePadding, kTreePadding, kTreePadding);
        treeColumn_->setSpacing(2);
        treeColumn_->addStretch(1);
        scroll->setWidget(tree_);
        row->addWidget(scroll);
        auto *divider = new QWidget;
        divider->setFixedWidth(1);
        BNPalette::fill(divider, QColor::fromRgba(scene_style::kLine));
        row->addWidget(divider);
        content_ = new TemplateContentPage(util_.mCategory, util_.filterCode, util_.fun, bus_, settings_);
        row->addWidget(content_, 1);
    } else {
        content_->setArgs(util_.mCategory, util_.filterCode, util_.fun);
    }
    rebuildTree();
}

void TemplateSceneDialog::rebuildTree()
{
    // The old rows go once control is back in the event loop: one of them may be the row just tapped.
    for (const QPointer<SceneTreeNodeWidget> &old : std::as_const(rows_)) {
        if (!old)
            continue;
        treeColumn_->removeWidget(old);
        BNRetire::later(old);
    }
    rows_.clear();
    int at = 0;
    for (const SceneTreeNode *node : util_.treeController.visibleNodes()) {
        auto *row = new SceneTreeNodeWidget(*node, &util_);
        treeColumn_->insertWidget(at++, row);
        rows_ << row;
    }
}
