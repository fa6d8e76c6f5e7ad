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

FillRecordWidget::FillRecordWidget(AppFun tag, QWidget *parent) : QWidget(parent), m_logic(FillLogic::of(tag))
{
    const FillState &state = m_logic->state();
    QPointer<FillLogic> logic = m_logic;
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

    if (!state.fillRecords.isEmpty()) {
        m_area = new QWidget(this);
        m_area->setFixedHeight(state.recordsExpanded ? kStripHeight : 0);
        m_strip = new QScrollArea(m_area);
        m_strip->setFrameShape(QFrame::NoFrame);
        m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *tiles = new QWidget;
        auto *row = new QHBoxLayout(tiles);
        row->setContentsMargins(0, (kStripHeight - kTile) / 2, 0, 0);
        row->setSpacing(kGap);
        for (const FillRecordBean &record : state.fillRecords) {
            auto *picture = new QLabel;
            picture->setFixedSize(kTile, kTile);
            picture->setAlignment(Qt::AlignCenter);
            picture->setStyleSheet(QStringLiteral("border: 1px solid #E5E6EB; border-radius: 4px; background: white;"));
            QPixmap cover;
            if (record.coverImage && cover.loadFromData(*record.coverImage))
                picture->setPixmap(cover.scaled(kTile - 4, kTile - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            auto *tile = new BNClick(picture, [logic, record] { if (logic) logic->onRecord(record); });
            m_tiles << tile;
            row->addWidget(tile);
        }
        row->addStretch(1);
        m_strip->setWidget(tiles);
        auto *stripLayout = new QHBoxLayout(m_area);
        stripLayout->setContentsMargins(0, 0, 0, 0);
        stripLayout->addWidget(m_strip);
        auto *left = new StripArrow(QStringLiteral("ic_pre_n.png"), QStringLiteral("ic_pre_s.png"),
                                    [logic] { if (logic) logic->onLeft(); }, m_area);
        auto *right = new StripArrow(QStringLiteral("ic_next_n.png"), QStringLiteral("ic_next_s.png"),
                                     [logic] { if (logic) logic->onRight(); }, m_area);
        left->move(0, 4);
        left->raise();
        right->raise();
        connect(m_strip->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this, right](int, int maximum) {
            if (m_logic)
                m_logic->state().recordScroll.maxExtent = maximum;
            right->move(m_area->width() - kArrowSide, 4);
        });
        connect(m_strip->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (m_logic)
                m_logic->state().recordScroll.offset = value;
        });
        m_strip->horizontalScrollBar()->setValue(state.recordScroll.offset);
        m_scroll = new QVariantAnimation(this);
        m_scroll->setDuration(FillLogic::kStripAnimationMs);
        m_scroll->setEasingCurve(QEasingCurve::InOutCubic);
        connect(m_scroll, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { m_strip->horizontalScrollBar()->setValue(value.toInt()); });
        connect(m_logic, &FillLogic::recordScrollTo, this, &FillRecordWidget::scrollTo);
        column->addWidget(m_area);
    }
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    column->addWidget(line);
}

void FillRecordWidget::scrollTo(int offset)
{
    m_scroll->stop();
    m_scroll->setStartValue(m_strip->horizontalScrollBar()->value());
    m_scroll->setEndValue(offset);
    m_scroll->start();
}
