#include "views/scene/scene_tab_bar2.h"

#include "views/scene/scene_style.h"

#include "design/bn_style.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kChipHeight = 30;
constexpr int kChipPadding = 14;

} // namespace

SceneTabBar2::SceneTabBar2(QStringList titles, int selectedIndex, std::function<void(int index)> onSelected,
                           QWidget *parent)
    : QWidget(parent), selected_(selectedIndex), onSelected_(std::move(onSelected))
{
    for (const QString &title : titles) {
        auto *chip = new QLabel(title, this);
        chip->setAlignment(Qt::AlignCenter);
        chip->setFont(BNTextStyle{}.font());
        chip->setFixedHeight(kChipHeight);
        chip->setCursor(Qt::PointingHandCursor);
        chip->installEventFilter(this);
        chips_ << chip;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    applySelection();
}

void SceneTabBar2::tap(int index)
{
    if (index < 0 || index >= count())
        return;
    selected_ = index;
    applySelection();
    if (onSelected_)
        onSelected_(index);
}

bool SceneTabBar2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int index = int(chips_.indexOf(static_cast<QLabel *>(watched)));
        if (index >= 0) {
            tap(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SceneTabBar2::applySelection()
{
    for (int i = 0; i < count(); ++i) {
        const bool on = i == selected_;
        chips_[i]->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; padding: 0 %3px; }")
                                      .arg(QColor::fromRgba(on ? scene_style::kBlue : scene_style::kTextGrey).name(),
                                           QColor::fromRgba(on ? scene_style::kLightBlue : kChipGrey).name())
                                      .arg(kChipPadding));
    }
}

int SceneTabBar2::place(int width, bool move) const
{
    int x = 0;
    int y = 0;
    for (QLabel *chip : chips_) {
        const int w = chip->sizeHint().width();
        if (x > 0 && x + w > width) {
            x = 0;
            y += kChipHeight + kGap;
        }
        if (move)
            chip->setGeometry(x, y, w, kChipHeight);
        x += w + kGap;
    }
    return chips_.isEmpty() ? 0 : y + kChipHeight;
}

int SceneTabBar2::heightForWidth(int width) const
{
    return place(width, false);
}

QSize SceneTabBar2::sizeHint() const
{
    return {400, heightForWidth(400)};
}

void SceneTabBar2::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}
