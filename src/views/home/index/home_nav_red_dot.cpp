#include "views/home/index/home_nav_red_dot.h"

#include "app/utils/app_events.h"
#include "app/utils/user_util.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>

namespace {

constexpr int kTextSize = 13;
constexpr int kMinSide = 13 + 2 * HomeNavRedDot::kPadding;
constexpr int kEndMargin = 12;

} // namespace

HomeNavRedDot::HomeNavRedDot(QWidget *child, EventBus &bus, QWidget *parent, Spot spot)
    : QWidget(parent), spot_(spot), bus_(bus)
{
    auto *layout = new QHBoxLayout(this);
    // A title's badge needs room above and after the title.
    layout->setContentsMargins(0, spot == Spot::topEnd ? kMinSide / 2 : 0, spot == Spot::topEnd ? kMinSide : 0, 0);
    layout->addWidget(child);
    badge_ = new QLabel(this);
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setMinimumSize(kMinSide, kMinSide);
    badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-size: %2px; "
                                         "border-radius: %3px; padding: 0 %4px; }")
                              .arg(QColor::fromRgba(kColor).name())
                              .arg(kTextSize)
                              .arg(kMinSide / 2)
                              .arg(kPadding));
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->hide();
    redraw();
}

bool HomeNavRedDot::isBadgeShown() const
{
    return !badge_->isHidden();
}

void HomeNavRedDot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!subscription_.isActive())
        subscription_ = bus_.on<MainTabMineRedChangeEvent>([this](const MainTabMineRedChangeEvent &) {
            if (isVisible())
                redraw();
        });
    redraw();
}

void HomeNavRedDot::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    subscription_.cancel();
}

void HomeNavRedDot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    badge_->move(badgeSpot());
}

QPoint HomeNavRedDot::badgeSpot() const
{
    if (spot_ == Spot::topEnd)
        return {width() - badge_->width(), 0};
    return {width() - badge_->width() - kEndMargin, (height() - badge_->height()) / 2};
}

void HomeNavRedDot::redraw()
{
    const int count = UserUtil::unreadNum;
    const bool wasShown = isBadgeShown();
    if (count <= 0) {
        badge_->hide();
        return;
    }
    badge_->setText(QString::number(count));
    badge_->adjustSize();
    const int side = std::max(kMinSide, badge_->sizeHint().height());
    badge_->resize(std::max(side, badge_->sizeHint().width()), side);
    const QPoint at = badgeSpot();
    badge_->show();
    badge_->raise();
    if (wasShown || !isVisible()) {
        badge_->move(at);
        return;
    }
    // It slides in from the entry's end when it appears.
    auto *slide = new QPropertyAnimation(badge_, "pos", badge_);
    slide->setDuration(kSlideMs);
    slide->setStartValue(QPoint(width(), at.y()));
    slide->setEndValue(at);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
