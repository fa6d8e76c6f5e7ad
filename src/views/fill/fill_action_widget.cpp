/*
 * Builds the row once from the logic's state at construction, so switches and link that the mode
 * does not call for are never made and their pointers stay null. Nothing here listens for a later
 * change of mode or scanning state; taps go the other way, into the logic. The logic must not be
 * null, since the constructor reads it directly.
 */
#include "views/fill/fill_action_widget.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_click.h"
#include "design/bn_switch.h"
#include "views/fill/fill_logic.h"
#include "views/main/app_images.h"

#include <QHBoxLayout>
#include "design/bn_language_change.h"

#include <QLabel>
#include <QPointer>

namespace {

constexpr int kIconSide = 16;

QLabel *caption(const QString &key)
{
    auto *label = BNLanguageChange::label(new QLabel, [key] { return LocaleTextUtil::text(key); });
    label->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    return label;
}

} // namespace

FillActionWidget::FillActionWidget(FillLogic *logic, QWidget *parent) : QWidget(parent)
{
    // The callbacks hold a guarded pointer, which turns null when the logic is destroyed; a tap
    // after that does nothing.
    QPointer<FillLogic> guard(logic);
    const FillState &state = logic->state();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(6);
    tip_ = new QLabel(logic->getTipText(), this);
    tip_->setWordWrap(true);
    // Room for two lines and two pixels more, so a long hint cannot push the row higher: a line
    // spacing of 17 gives 36.
    tip_->setMaximumHeight(tip_->fontMetrics().lineSpacing() * 2 + 2);
    tip_->setStyleSheet(QStringLiteral("color: #86909C; font-size: 13px;"));
    row->addWidget(tip_, 1);
    if (state.fillFun == AppFun::scan_fill) {
        quickPrint_ = new BNSwitch(state.quickPrint, [guard](bool value) { if (guard) guard->changeQuickPrint(value); });
        row->addWidget(quickPrint_);
        row->addWidget(caption(QStringLiteral("print_scan_gun")));
    }
    // Plain filling always offers auto-clear, scan filling only while quick print is off. With
    // quick print on, a scan_fill row has just the first switch.
    if (state.fillFun == AppFun::fill || (state.fillFun == AppFun::scan_fill && !state.quickPrint)) {
        autoClear_ = new BNSwitch(state.autoClear, [guard](bool value) { if (guard) guard->changeClearState(value); });
        row->addWidget(autoClear_);
        row->addWidget(caption(QStringLiteral("hint_auto_clear")));
    }
    if (logic->isScanning()) {
        auto *content = new QWidget;
        auto *link = new QHBoxLayout(content);
        link->setContentsMargins(4, 2, 4, 2);
        link->setSpacing(4);
        auto *icon = new QLabel;
        icon->setPixmap(AppImages::pixmap(QStringLiteral("icon_setting.png"), kIconSide));
        link->addWidget(icon);
        auto *text = caption(QStringLiteral("hint_scan_setting"));
        // Replaces the grey that caption() has set, so the text reads as a link.
        text->setStyleSheet(QStringLiteral("color: #3370FF; font-size: 13px;"));
        link->addWidget(text);
        scanSetting_ = new BNClick(content, [guard] { if (guard) guard->scanSetting(); });
        row->addWidget(scanSetting_);
    }
}
