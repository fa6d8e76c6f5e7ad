/*
 * Shows a clickable header over content that folds by animating one number, progress_, between 0
 * and 1. A click flips expanded_ and starts a run; tick() computes progress_ from the clock and
 * schedules itself until the end is reached. applyProgress() turns progress_ into the clip's
 * height, the content's opacity and a repaint of the arrow. The content keeps its full height
 * throughout and is cut off by the clip, so it is not squeezed while folding.
 */
#include "vevuzevido/views/widgets/label_expandable.h"

#include "design/bn_divider_border.h"
#include "design/bn_palette.h"
#include "design/design_clock.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_image_asset.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace label_expandable_detail {

// The clickable header: background, bottom line, title and the turning arrow.
class Header : public QWidget {
public:
    Header(LabelExpandable *owner, const QString &title, QMargins padding) : QWidget(owner), owner_(owner)
    {
        setFixedHeight(LabelExpandable::kHeaderHeight);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(padding);
        row->setSpacing(0);
        auto *label = new QLabel(title, this);
        const MvTextStyle bold = MivoraTheme::textStyleBold();
        label->setFont(bold.font());
        BNPalette::setTextColor(label, bold.color);
        row->addWidget(label, 1);
        row->addSpacing(16); // the arrow is painted here
        arrow_ = QPixmap::fromImage(MvImageAsset::load(QStringLiteral("icon_expand_down.png"), 16, 16));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(LabelExpandable::kHeaderBackground));
        BNDividerBorder(1, QColor::fromRgba(LabelExpandable::kHeaderLine), {DividerBorderPosition::bottom})
            .paint(painter, QRectF(rect()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect box = contentsRect();
        // QRect::right() is one less than the real edge, so the + 1 puts the centre exactly 8,
        // half the arrow's width, from that edge.
        const QPointF centre(box.right() - 8 + 1, box.center().y() + 0.5);
        painter.translate(centre);
        painter.rotate(owner_->arrowTurn());
        painter.drawPixmap(QRectF(-8, -8, 16, 16), arrow_, QRectF(arrow_.rect()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the header and released outside does not toggle.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            owner_->toggleExpanded();
    }

private:
    LabelExpandable *owner_;
    QPixmap arrow_;
};

// Shows the part of the content its height allows, anchored at the content's bottom edge.
class Clip : public QWidget {
public:
    using QWidget::QWidget;
    // Null until the owner's constructor sets it, hence the check in resizeEvent.
    QWidget *body = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (body) {
            const int full = body->sizeHint().height();
            // With a full height of 100 and a clip of 30 the body sits at -70, so its lowest 30
            // pixels show and the content seems to slide out from under the header.
            body->setGeometry(0, height() - full, width(), full);
        }
    }
};

} // namespace label_expandable_detail

// expanded_ is initialised from options_ and progress_ from expanded_, so the declaration order of
// these members matters. applyProgress() comes last because it uses the header, clip, body and
// effect.
LabelExpandable::LabelExpandable(LabelExpandableOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)), expanded_(options_.initiallyExpanded),
      progress_(expanded_ ? 1.0 : 0.0)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new label_expandable_detail::Header(this, options_.title, options_.headerPadding);
    column->addWidget(header_);

    auto *clip = new label_expandable_detail::Clip(this);
    clip_ = clip;
    body_ = new QWidget(clip);
    auto *inner = new QVBoxLayout(body_);
    inner->setContentsMargins(options_.contentPadding);
    if (options_.child)
        inner->addWidget(options_.child);
    clip->body = body_;
    fade_ = new QGraphicsOpacityEffect(body_);
    body_->setGraphicsEffect(fade_);
    column->addWidget(clip_);
    column->addStretch(0);
    applyProgress();
}

double LabelExpandable::sizeFactor() const
{
    // Slow at both ends: progress 0.25 gives about 0.06 of the height, 0.5 gives half.
    return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(progress_);
}

double LabelExpandable::opacity() const
{
    // Fully opaque from progress 0.8 on. At 0.4 the opacity is 0.5 while the height is still about
    // a quarter.
    return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(std::min(1.0, progress_ / 0.8));
}

void LabelExpandable::toggleExpanded()
{
    expanded_ = !expanded_;
    // A run under way turns round from where it is.
    runFrom_ = progress_;
    runStart_ = DesignClock::current().nowMs();
    // Makes the pending frame of an earlier run stale; without it two chains of ticks would run
    // side by side.
    ++runGeneration_;
    tick();
}

// Position follows elapsed time, not a count of frames, so late frames do not lengthen the run.
// Turning back at 0.3 with a duration of 200 needs 60 ms; after 30 ms progress_ is 0.15.
void LabelExpandable::tick()
{
    const double target = expanded_ ? 1.0 : 0.0;
    // The whole way takes the duration; part of the way takes its share.
    const double needed = std::abs(target - runFrom_) * options_.duration;
    const double elapsed = double(DesignClock::current().nowMs() - runStart_);
    // A zero duration, or a start already at the target, counts as done at once and avoids
    // dividing by zero.
    const double done = needed > 0 ? std::min(1.0, elapsed / needed) : 1.0;
    progress_ = runFrom_ + (target - runFrom_) * done;
    applyProgress();
    if (done >= 1.0)
        return;
    // The last frame lands exactly on the end.
    const int next = std::min(kFrameMs, int(std::ceil(needed - elapsed)));
    const quint64 generation = runGeneration_;
    DesignClock::current().singleShot(next, this, [this, generation] {
        if (generation == runGeneration_)
            tick();
    });
}

void LabelExpandable::applyProgress()
{
    // The height hint is read anew on each frame, so content that changed since the last one is
    // taken into account.
    const int full = body_->sizeHint().height();
    clip_->setFixedHeight(int(std::round(full * sizeFactor())));
    clip_->setVisible(progress_ > 0);
    fade_->setOpacity(opacity());
    // Fully shown content needs no effect (and draws faster without one).
    fade_->setEnabled(opacity() < 1.0);
    // The arrow's angle is read from progress_ while painting, so the header must be repainted
    // too.
    header_->update();
}
