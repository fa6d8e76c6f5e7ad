#include "views/cloud/doc/detail/cloud_doc_detail_page.h"

#include "views/cloud/doc/detail/cloud_doc_detail_nav_bar.h"
#include "views/cloud/doc/detail/cloud_doc_detail_util.h"
#include "views/cloud/view/cloud_page.h"

#include "design/table_view/material_table_view.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kPageFill = 0xFFF5F6F8;
constexpr QRgb kFrame = 0xFFDEE0E3;

MaterialTableStyle tableStyle()
{
    MaterialTableStyle style;
    style.padding = QMarginsF(1, 1, 1, 1);
    style.color = Qt::white;
    style.borderRadius = 6;
    style.rowHeight = 32;
    style.fontSize = 14;
    return style;
}

} // namespace

CloudDocDetailPage::CloudDocDetailPage(const DocBean &docBean, QWidget *parent)
    : QWidget(parent), m_util(new CloudDocDetailUtil(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kPageFill));
    setPalette(palette);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("detailFrame"));
    frame->setStyleSheet(QStringLiteral("#detailFrame { background: white; border: 1px solid %1; border-radius: 6px; }")
                             .arg(QColor::fromRgba(kFrame).name()));
    auto *framed = new QVBoxLayout(frame);
    framed->setContentsMargins(1, 1, 1, 1);
    m_table = new MaterialTableView(&m_util->tableController, tableStyle(), true);
    framed->addWidget(m_table);
    auto *inset = new QVBoxLayout;
    inset->setContentsMargins(16, 16, 16, 16);
    inset->addWidget(frame);
    m_column->addLayout(inset, 1);

    // The table follows its controller by itself; the bar is made afresh for the sheet shown.
    const QPointer<CloudDocDetailPage> self(this);
    m_util->onUpdate = [self] {
        if (self)
            self->rebuild();
    };
    m_util->docBean = docBean;
    m_util->sheetName = docBean.cur_sheet_name;
    m_util->loadConfig();
    rebuild();
    m_firstRead = m_util->loadData();
}

CloudDocDetailPage::~CloudDocDetailPage()
{
    // The table leaves its controller before the controller goes with the util.
    delete m_table;
}

void CloudDocDetailPage::install()
{
    CloudPage::setDetailBuilder([](const DocBean &doc) { return new CloudDocDetailPage(doc); });
}

void CloudDocDetailPage::rebuild()
{
    const QPointer<CloudDocDetailUtil> util = m_util;
    CloudDocDetailNavBarArgs args;
    args.name = m_util->docBean.name;
    args.iconName = m_util->docBean.coverSmall;
    args.sheetName = m_util->sheetName;
    args.showSheet = !m_util->sheetName.isEmpty();
    args.onTemplateAdd = [util] {
        if (util)
            util->onTemplateAdd();
    };
    args.onTemplateCheck = [util] {
        if (util)
            util->onTemplateCheck();
    };
    args.onSubTitle = [util](QWidget *box) {
        if (util)
            util->onSubTitle(box);
    };
    auto *nav = new CloudDocDetailNavBar(std::move(args));
    if (m_nav) {
        // The layout hands back the old bar's item, which is ours to free.
        delete m_column->replaceWidget(m_nav, nav);
        m_nav->hide();
        m_nav->deleteLater();
    } else {
        m_column->insertWidget(0, nav);
    }
    m_nav = nav;
}
