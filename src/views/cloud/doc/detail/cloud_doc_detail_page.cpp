#include "views/cloud/doc/detail/cloud_doc_detail_page.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "app/utils/guarded_call.h"
#include "design/bn_palette.h"
#include "design/bn_retire.h"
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

CloudDocDetailPage::CloudDocDetailPage(EventBus &bus, const DocBean &docBean, QWidget *parent)
    : QWidget(parent), bus_(bus), util_(new CloudDocDetailUtil(this))
{
    BNPalette::fill(this, QColor::fromRgba(kPageFill));

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("detailFrame"));
    frame->setStyleSheet(QStringLiteral("#detailFrame { background: white; border: 1px solid %1; border-radius: 6px; }")
                             .arg(QColor::fromRgba(kFrame).name()));
    auto *framed = new QVBoxLayout(frame);
    framed->setContentsMargins(1, 1, 1, 1);
    table_ = new MaterialTableView(&util_->tableController, tableStyle(), true);
    framed->addWidget(table_);
    auto *inset = new QVBoxLayout;
    inset->setContentsMargins(16, 16, 16, 16);
    inset->addWidget(frame);
    column_->addLayout(inset, 1);

    // The table follows its controller by itself; the bar is made afresh for the sheet shown.
    util_->onUpdate = guardedCall(this, &CloudDocDetailPage::rebuild);
    util_->docBean = docBean;
    util_->sheetName = docBean.cur_sheet_name;
    util_->loadConfig();
    rebuild();
    firstRead_ = util_->loadData();
}

CloudDocDetailPage::~CloudDocDetailPage()
{
    // The table leaves its controller before the controller goes with the util.
    delete table_;
}

void CloudDocDetailPage::install(EventBus &bus)
{
    CloudPage::setDetailBuilder([&bus](const DocBean &doc) { return new CloudDocDetailPage(bus, doc); });
}

void CloudDocDetailPage::rebuild()
{
    const QPointer<CloudDocDetailUtil> util = util_;
    CloudDocDetailNavBarArgs args;
    args.name = util_->docBean.name;
    args.iconName = util_->docBean.coverSmall;
    args.sheetName = util_->sheetName;
    args.showSheet = !util_->sheetName.isEmpty();
    args.onTemplateAdd = [util] {
        if (util)
            util->onTemplateAdd();
    };
    args.onBack = [&bus = bus_] { bus.fire(CloudDocDetailCloseEvent{}); };
    args.onTemplateCheck = [util] {
        if (util)
            util->onTemplateCheck();
    };
    args.onSubTitle = [util](QWidget *box) {
        if (util)
            util->onSubTitle(box);
    };
    auto *nav = new CloudDocDetailNavBar(std::move(args));
    if (nav_) {
        // The layout hands back the old bar's item, which is ours to free.
        delete column_->replaceWidget(nav_, nav);
        BNRetire::later(nav_);
    } else {
        column_->insertWidget(0, nav);
    }
    nav_ = nav;
}
