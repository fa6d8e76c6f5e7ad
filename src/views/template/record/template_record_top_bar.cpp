#include "views/template/record/template_record_top_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_language_change.h"
#include "design/bn_palette.h"
#include "views/main/app_images.h"
#include "views/template/record/template_date_range_box.h"
#include "views/template/subview/scene_check_bar.h"
#include "views/template/subview/template_cell_parts.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace template_cell_parts;

namespace {

constexpr QRgb kBorder = 0xFFDCDFE6;

QLabel *label(const QString &text, QRgb color, int size)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(size);
    label->setFont(font);
    BNPalette::setTextColor(label, QColor::fromRgba(color));
    return label;
}

} // namespace

TemplateRecordTopBar::TemplateRecordTopBar(Actions actions, QWidget *parent)
    : QWidget(parent), actions_(std::move(actions)), row_(new QHBoxLayout(this)),
      date_(new TemplateDateRangeBox(actions_.onDate, actions_.onDateClear))
{
    setFixedHeight(kHeight);
    row_->setContentsMargins(15, 0, 20 - TemplateDateRangeBox::kGlow, 0);
    row_->setSpacing(0);
    row_->addStretch(1);
    auto *title = label(QString(), kTitleColor, 14);
    BNLanguageChange::watch(title, [title] { title->setText(LocaleTextUtil::text(QStringLiteral("hint_time_range"))); });
    row_->addWidget(title);
    row_->addSpacing(10 - TemplateDateRangeBox::kGlow);
    row_->addWidget(date_);
    setState({});
}

void TemplateRecordTopBar::setState(const State &state)
{
    date_->setState(state.startTime, state.endTime, state.isDateOpen);
    // The old part may hold the very button whose press asked for this.
    if (checkPart_) {
        checkPart_->hide();
        checkPart_->setParent(nullptr);
        checkPart_->deleteLater();
    }
    checkPart_ = new QWidget;
    auto *row = new QHBoxLayout(checkPart_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    box_ = SceneCheckBar::makeCheckAllBox(state.isCheckAll, state.checkCount, actions_.onCheckAll, kHeight);
    row->addWidget(box_);
    row->addWidget(label(LocaleTextUtil::text(QStringLiteral("generic_check_all")), kTitleColor, 14));
    row->addSpacing(10);
    count_ = label(SceneCheckBar::countText(state.checkCount), kGrey, 12);
    row->addWidget(count_);
    delete_ = nullptr;
    if (state.checkCount >= 1) {
        row->addSpacing(16);
        BNButtonOptions del;
        del.onTap = actions_.onDelete ? actions_.onDelete : [] {};
        del.fillColor = QColor(Qt::white);
        del.height = 28;
        del.cornerRadius = 4;
        del.border = BNBorderSide{1, QColor::fromRgba(kBorder)};
        del.padding = QMargins(10, 0, 10, 0);
        del.icon = AppImages::pixmap(QStringLiteral("icon_delete.png"), 16);
        del.iconSize = QSize(16, 16);
        del.spacing = 5;
        del.text = LocaleTextUtil::text(QStringLiteral("generic_delete"));
        del.textStyle = BNTextStyle{QColor::fromRgba(kTitleColor), 12, 400, std::nullopt};
        delete_ = new BNButton(std::move(del));
        row->addWidget(delete_);
        row->addSpacing(2);
    }
    row_->insertWidget(0, checkPart_);
}
