/*
 * Builds a row with one title per key, then the refresh and customer-service buttons at the right
 * end. A click on a title only sets the index on the shared controller; the titles are restyled
 * from the controller's signal, so a change made elsewhere shows here too. Refreshing goes out as
 * an event on the bus, without a direct link to the threads page.
 */
#include "views/home/feedback/feedback_tab_bar.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "design/bn_click.h"
#include "design/bn_language_change.h"
#include "design/design_translation.h"
#include "design/rotation_animation_tap.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/feedback/feedback_tab_red_dot.h"
#include "views/scene/scene_style.h"
#include "views/scene/scene_tab_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FeedbackTabBar::FeedbackTabBar(const QStringList &keys, SceneTabController *tabs, EventBus &bus, QWidget *parent)
    : QWidget(parent), controller_(tabs)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(30, 0, 20, 0);
    row->setSpacing(24);
    for (int i = 0; i < keys.size(); ++i) {
        auto *title = new QPushButton;
        // The key is captured by value because keys is the caller's list and the callback outlives
        // this constructor. No other code here sets the title's text.
        BNLanguageChange::watch(title, [title, key = keys[i]] { title->setText(DesignTranslation::tr(key)); });
        title->setObjectName(QStringLiteral("tab%1").arg(i));
        title->setFlat(true);
        title->setCursor(Qt::PointingHandCursor);
        // Restyling is left to the indexChanged connection below.
        connect(title, &QPushButton::clicked, this, [this, i] { controller_->setIndex(i); });
        tabs_ << title;
        // The second title is passed to the badge, and the badge takes its place in the row. tabs_
        // still holds the title itself, so styling by index works for both. With fewer than two
        // keys redDot_ stays null.
        if (i == 1) {
            redDot_ = new FeedbackTabRedDot(title, bus);
            row->addWidget(redDot_);
        } else {
            row->addWidget(title);
        }
    }
    row->addStretch(1);
    // The bus is captured by reference and must outlive the button. With index 0 a tap fires no
    // event.
    refresh_ = new RotationAnimationTap(scene_style::picture(QStringLiteral("nav/nav_refresh.png"), kIcon),
                                        QSize(kIcon, kIcon), [this, &bus] {
                                            // On the form there is nothing to reload.
                                            if (controller_->index() == 1)
                                                bus.fire(SearchBarRefreshFeedbackEvent{});
                                        });
    refresh_->setFixedSize(kBox, kBox);
    scene_style::attachTooltip(refresh_, QStringLiteral("generic_refresh"));
    row->addWidget(refresh_);
    auto *call = new QLabel;
    call->setPixmap(scene_style::picture(QStringLiteral("nav/nav_call.png"), kIcon));
    call->setAlignment(Qt::AlignCenter);
    BNClickOptions options;
    options.borderRadius = 6;
    service_ = new BNClick(call, [] { showCustomerServiceDialog(); }, options);
    service_->setFixedSize(kBox, kBox);
    scene_style::attachTooltip(service_, QStringLiteral("mine_customer_service"));
    row->addWidget(service_);
    connect(controller_, &SceneTabController::indexChanged, this, &FeedbackTabBar::applySelection);
    // The controller may already stand on another tab than the first, and no signal comes for
    // that, so the first styling is done directly.
    applySelection();
}

void FeedbackTabBar::applySelection()
{
    // Restyles all titles, so the one left behind loses its highlight: at index 1, title 0 turns
    // grey at weight 400 and title 1 blue at weight 700.
    for (int i = 0; i < tabs_.size(); ++i) {
        const bool selected = i == controller_->index();
        tabs_[i]->setStyleSheet(selected ? QStringLiteral("QPushButton { color: #3370FF; font-weight: 700; font-size: 16px; "
                                                          "border: none; background: transparent; }")
                                         : QStringLiteral("QPushButton { color: #4E5969; font-weight: 400; font-size: 16px; "
                                                          "border: none; background: transparent; }"));
    }
}
