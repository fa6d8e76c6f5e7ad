/*
 * Shows the printed labels as a foldable strip of pictures under a header with their count and a
 * clear button. The constructor builds it all from the state as it is at that moment; taps go to
 * FillLogic, and the strip does not add or remove tiles by itself. Scrolling makes a round trip:
 * an arrow calls the logic, which works out the target and emits recordScrollTo, and scrollTo then
 * slides the bar there. The bar in turn writes its range and position back into the shared state,
 * where the next arrow step reads them.
 */
#include "views/fill/fill_record_widget.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_click.h"
#include "views/fill/fill_logic.h"
#include "views/fill/strip_arrow.h"
#include "views/main/app_images.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kIconSide = 16;
constexpr int kArrowSide = StripArrow::kSide;

// A picture and a text in a tappable row.
BNClick *pictureText(const QString &picture, const QString &text, bool pictureFirst, std::function<void()> onTap)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    // Made without a parent: adding the icon and label to the layout makes content their owner.
    auto *icon = new QLabel;
    icon->setPixmap(AppImages::pixmap(picture, kIconSide));
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    if (pictureFirst) {
        row->addWidget(icon);
        row->addWidget(label);
    } else {
        row->addWidget(label);
        row->addWidget(icon);
    }
    return new BNClick(content, std::move(onTap));
}

} // namespace

FillRecordWidget::FillRecordWidget(FillLogic *controller, QWidget *parent) : QWidget(parent), logic_(controller)
{
    const FillState &state = logic_->state();
    // The click handlers hold this guarded pointer, so a tap that comes after the logic is gone
    // does nothing.
    QPointer<FillLogic> logic = logic_;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 0);
    column->setSpacing(4);

    auto *header = new QHBoxLayout;
    const QString count = LocaleTextUtil::text(QStringLiteral("hint_history_record")) + QLatin1Char('(')
                          + QString::number(state.fillRecords.size()) + QLatin1Char(')');
    header->addWidget(pictureText(state.recordsExpanded ? QStringLiteral("ic_drop_up.png") : QStringLiteral("ic_drop_down.png"),
                                  count, false, [logic] { if (logic) logic->showRecord(); }));
    header->addStretch(1);
    header->addWidget(pictureText(QStringLiteral("icon_record_clear.png"), LocaleTextUtil::text(QStringLiteral("hint_clear_record")),
                                  true, [logic] { if (logic) logic->clearRecord(); }));
    column->addLayout(header);

    // Without records there is no strip, no animation and no connection to recordScrollTo, so
    // scrollTo is not called by that signal while its parts are missing.
    if (!state.fillRecords.isEmpty()) {
        area_ = new QWidget(this);
        // Folding only sets the height to 0: the tiles and connections are still made.
        area_->setFixedHeight(state.recordsExpanded ? kStripHeight : 0);
        strip_ = new QScrollArea(area_);
        strip_->setFrameShape(QFrame::NoFrame);
        strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *tiles = new QWidget;
        auto *row = new QHBoxLayout(tiles);
        // Half of the height left over by a tile goes above it, which centres the row in the
        // strip.
        row->setContentsMargins(0, (kStripHeight - kTile) / 2, 0, 0);
        row->setSpacing(kGap);
        for (const FillRecordBean &record : state.fillRecords) {
            auto *picture = new QLabel;
            picture->setFixedSize(kTile, kTile);
            picture->setAlignment(Qt::AlignCenter);
            picture->setStyleSheet(QStringLiteral("border: 1px solid #E5E6EB; border-radius: 4px; background: white;"));
            QPixmap cover;
            // A record without a cover, or with one that cannot be read, still gets an empty
            // framed tile that can be tapped. The 4 pixels taken off leave at least 2 on each
            // side, clear of the border.
            if (record.coverImage && cover.loadFromData(*record.coverImage))
                picture->setPixmap(cover.scaled(kTile - 4, kTile - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            // The record is captured by value, so the tile still has its document after the list
            // in the state has changed.
            auto *tile = new BNClick(picture, [logic, record] { if (logic) logic->onRecord(record); });
            tiles_ << tile;
            row->addWidget(tile);
        }
        row->addStretch(1);
        strip_->setWidget(tiles);
        auto *stripLayout = new QHBoxLayout(area_);
        stripLayout->setContentsMargins(0, 0, 0, 0);
        stripLayout->addWidget(strip_);
        auto *left = new StripArrow(QStringLiteral("ic_pre_n.png"), QStringLiteral("ic_pre_s.png"),
                                    [logic] { if (logic) logic->onLeft(); }, area_);
        auto *right = new StripArrow(QStringLiteral("ic_next_n.png"), QStringLiteral("ic_next_s.png"),
                                     [logic] { if (logic) logic->onRight(); }, area_);
        // The arrows are in no layout, as they lie over the tiles; they are placed by hand and
        // raised above the strip.
        left->move(0, 4);
        left->raise();
        right->raise();
        // The range depends on the widths of the tiles and the strip, so its change is the moment
        // to store the limit that onRight clamps to and to move the right arrow to the edge.
        connect(strip_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this, right](int, int maximum) {
            if (logic_)
                logic_->state().recordScroll.maxExtent = maximum;
            right->move(area_->width() - kArrowSide, 4);
        });
        connect(strip_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            // Written at every step of a slide too, so an arrow tapped halfway counts from where
            // the strip is then, not from the earlier target.
            if (logic_)
                logic_->state().recordScroll.offset = value;
        });
        strip_->horizontalScrollBar()->setValue(state.recordScroll.offset);
        scroll_ = new QVariantAnimation(this);
        scroll_->setDuration(FillLogic::kStripAnimationMs);
        scroll_->setEasingCurve(QEasingCurve::InOutCubic);
        connect(scroll_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { strip_->horizontalScrollBar()->setValue(value.toInt()); });
        connect(logic_, &FillLogic::recordScrollTo, this, &FillRecordWidget::scrollTo);
        column->addWidget(area_);
    }
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    column->addWidget(line);
}

void FillRecordWidget::scrollTo(int offset)
{
    // A slide still running is dropped and the new one starts from the bar's own position. The
    // state cannot serve as the start, because onLeft and onRight have already stored the target
    // there: with the bar at 100 and a target of 150, the state says 150 and the slide must run
    // from 100.
    scroll_->stop();
    scroll_->setStartValue(strip_->horizontalScrollBar()->value());
    scroll_->setEndValue(offset);
    scroll_->start();
}
