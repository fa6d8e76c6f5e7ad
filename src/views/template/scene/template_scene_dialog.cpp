#include "views/template/scene/template_scene_dialog.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_style.h"
#include "views/dialog/dialog_pages.h"
#include "views/scene/scene_style.h"
#include "views/template/scene/content/template_content_page.h"
#include "views/template/scene/scene_tree_node_widget.h"
#include "views/template/scene/template_scene_frame.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kTreePadding = 10;

} // namespace

TemplateSceneDialog::TemplateSceneDialog(const QString &filterCode, AppFun fun, QWidget *parent)
    : QWidget(parent), m_body(new QWidget)
{
    setFixedSize(TemplateSceneFrame::width, TemplateSceneFrame::height);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("dialog_template_selection"))));
    column->addWidget(m_body, 1);
    m_util.filterCode = filterCode;
    m_util.fun = fun;
    m_util.onUpdate = [self = QPointer<TemplateSceneDialog>(this)] {
        if (self)
            self->rebuild();
    };
    m_util.loadData();
}

void TemplateSceneDialog::installPage()
{
    dialogPages().templateScene = [](bool, bool, const QString &filterCode, AppFun fun) {
        return new TemplateSceneDialog(filterCode, fun);
    };
}

QList<SceneTreeNodeWidget *> TemplateSceneDialog::rows() const
{
    QList<SceneTreeNodeWidget *> shown;
    for (const QPointer<SceneTreeNodeWidget> &row : m_rows) {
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
    if (m_util.nodes.isEmpty())
        return;
    if (!m_tree) {
        auto *row = new QHBoxLayout(m_body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(BNScrollBars::styleSheet());
        scroll->setFixedWidth(TemplateSceneFrame::treeWidth);
        m_tree = new QWidget;
        m_treeColumn = new QVBoxLayout(m_tree);
        m_treeColumn->setContentsMargins(kTreePadding, kTreePadding, kTreePadding, kTreePadding);
        m_treeColumn->setSpacing(2);
        m_treeColumn->addStretch(1);
        scroll->setWidget(m_tree);
        row->addWidget(scroll);
        auto *divider = new QWidget;
        divider->setFixedWidth(1);
        divider->setAutoFillBackground(true);
        QPalette line = divider->palette();
        line.setColor(QPalette::Window, QColor::fromRgba(scene_style::kLine));
        divider->setPalette(line);
        row->addWidget(divider);
        m_content = new TemplateContentPage(m_util.mCategory, m_util.filterCode, m_util.fun);
        row->addWidget(m_content, 1);
    } else {
        m_content->setArgs(m_util.mCategory, m_util.filterCode, m_util.fun);
    }
    rebuildTree();
}

void TemplateSceneDialog::rebuildTree()
{
    // The old rows go once control is back in the event loop: one of them may be the row just tapped.
    for (const QPointer<SceneTreeNodeWidget> &old : std::as_const(m_rows)) {
        if (!old)
            continue;
        m_treeColumn->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    int at = 0;
    for (const SceneTreeNode *node : m_util.treeController.visibleNodes()) {
        auto *row = new SceneTreeNodeWidget(*node, &m_util);
        m_treeColumn->insertWidget(at++, row);
        m_rows << row;
    }
}
