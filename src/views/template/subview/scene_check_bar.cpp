#include "views/template/subview/scene_check_bar.h"

#include "design/bn_palette.h"
#include "views/template/subview/template_cell_parts.h"

#include "app/utils/app_overlay.h"
#include "app/utils/locale_text_style.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/template_util.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_button.h"
#include "views/main/app_images.h"
#include "views/main/main_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

QLabel *label(const QString &text, const BNTextStyle &style)
{
    auto *label = new QLabel(text);
    label->setFont(style.font());
    BNPalette::setTextColor(label, style.color);
    return label;
}

} // namespace

QString SceneCheckBar::boxPicture(bool isCheckAll, int checkCount)
{
    if (isCheckAll)
        return QStringLiteral("check_square_s.png");
    return checkCount <= 0 ? QStringLiteral("check_square_n.png") : QStringLiteral("check_square_some.png");
}

BNButton *SceneCheckBar::makeCheckAllBox(bool isCheckAll, int checkCount, std::function<void()> onCheckAll, int height)
{
    BNButtonOptions box;
    box.onTap = onCheckAll ? std::move(onCheckAll) : [] {};
    box.width = 30;
    box.height = height;
    box.icon = AppImages::pixmap(boxPicture(isCheckAll, checkCount), 16);
    if (checkCount == 0)
        box.hoverIcon = AppImages::pixmap(QStringLiteral("check_square_hover.png"), 16);
    box.hoverColor = Qt::transparent;
    box.pressedColor = Qt::transparent;
    return new BNButton(std::move(box));
}

QString SceneCheckBar::countText(int checkCount)
{
    return LocaleTextUtil::text(QStringLiteral("hint_check_items")).arg(checkCount);
}

SceneCheckBar::SceneCheckBar(bool isCheckAll, int checkCount, std::function<void()> onCheckAll,
                             std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent)
{
    using namespace template_cell_parts;
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 1);
    row->setSpacing(0);

    box_ = makeCheckAllBox(isCheckAll, checkCount, std::move(onCheckAll), kHeight - 1);
    row->addWidget(box_);
    row->addWidget(label(LocaleTextUtil::text(QStringLiteral("generic_check_all")),
                         BNTextStyle{QColor::fromRgba(kTitleColor), 14, 400, std::nullopt}));
    row->addSpacing(10);
    const BNTextStyle countStyle = LocaleTextStyle::lHeight(BNTextStyle{QColor::fromRgba(kGrey), 12, 400, std::nullopt},
                                                            LineHeightLocales{.isEsEs = true, .isRuRu = true});
    count_ = label(countText(checkCount), countStyle);
    row->addWidget(count_);
    row->addStretch(1);
    if (checkCount > 0) {
        BNButtonOptions del;
        del.onTap = onDelete ? std::move(onDelete) : [] {};
        del.fillColor = QColor(Qt::white);
        del.height = 28;
        del.cornerRadius = 4;
        del.padding = QMargins(10, 0, 10, 0);
        del.icon = AppImages::pixmap(QStringLiteral("ic_cloud_delete.png"), 17);
        del.iconSize = QSize(17, 17);
        del.spacing = 5;
        del.text = LocaleTextUtil::text(QStringLiteral("generic_delete_file"));
        del.textStyle = BNTextStyle{QColor::fromRgba(kDeleteRed), 12, 400, std::nullopt};
        delete_ = new BNButton(std::move(del));
        row->addWidget(delete_);
        row->addSpacing(2);
    }
}

void SceneCheckBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(template_cell_parts::kOpenBorder));
}

void scene_check::toastNothingToCheck()
{
    AppOverlay::toastKey(QStringLiteral("empty_data"));
}

QFuture<bool> scene_check::confirmDelete(const QString &titleKey, const QString &messageKey)
{
    BNMessageAlertOptions options;
    options.title = LocaleTextUtil::text(titleKey);
    options.negativeText = LocaleTextUtil::text(QStringLiteral("generic_cancel"));
    options.warning = true;
    return BNDialogHelper::showMessageAlertDialog(LocaleTextUtil::text(messageKey),
                                                  LocaleTextUtil::text(QStringLiteral("generic_delete")), options)
        .then([](const std::optional<BNDialogButtonType> &answer) { return answer == BNDialogButtonType::positive; });
}

bool scene_check::refuseDeletingTicked(QList<TemplateBean> &templates)
{
    for (TemplateBean &bean : templates) {
        if (!bean.listSelected)
            continue;
        if (!TemplateUtil::canUpdate(bean)) {
            AppOverlay::toastKey(QStringLiteral("hint_template_net_saving"));
            return true;
        }
        if (MainLogic::getTemplateWidget(bean)) {
            AppOverlay::toastKey(QStringLiteral("hint_template_open_close"));
            return true;
        }
    }
    return false;
}
