/*
 * Lays out one row of fixed height from the values it is given: tick box, label, then the page bar
 * if there is one. It keeps no counts and has no setters, so a change of ticks or pages calls for
 * a new row.
 */
#include "views/cloud/subview/cloud_bottom_menu.h"

#include "app/utils/locale_text_style.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_number_pagination.h"
#include "views/scene/scene_style.h"
#include "views/template/subview/scene_check_bar.h"

#include <QHBoxLayout>
#include <QLabel>

CloudBottomMenu::CloudBottomMenu(bool isCheckAll, int checkCount, int totalPage, int pageIndex,
                                 std::function<void()> onCheckAll, std::function<void(int)> onPageChange,
                                 QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 20, 0);
    row->setSpacing(0);
    box_ = SceneCheckBar::makeCheckAllBox(isCheckAll, checkCount, std::move(onCheckAll), kHeight);
    row->addWidget(box_);
    // With nothing ticked the label names the box; with 3 ticked it shows the count text for 3.
    count_ = new QLabel(checkCount == 0 ? LocaleTextUtil::text(QStringLiteral("generic_check_all"))
                                         : SceneCheckBar::countText(checkCount));
    const BNTextStyle style = LocaleTextStyle::lHeight(
        BNTextStyle{QColor::fromRgba(scene_style::kTextDark), 14, 400, std::nullopt}, LineHeightLocales{.isEsEs = true, .isRuRu = true});
    count_->setFont(style.font());
    row->addWidget(count_);
    row->addStretch(1);
    // For 0 or 1 pages pages_ stays nullptr, which callers of pagination() have to expect.
    if (totalPage >= 2) {
        // An empty callback is replaced by one that does nothing, so the page bar receives
        // something it can call.
        pages_ = new BNNumberPagination(totalPage, pageIndex, onPageChange ? std::move(onPageChange) : [](int) {},
                                         Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(pages_, 1);
    }
}
