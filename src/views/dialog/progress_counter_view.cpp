/*
 * Paints a rounded bar and a text row below it from three stored values. set() replaces all three
 * and asks for a repaint; paintEvent() then works out the widths afresh.
 */
#include "views/dialog/progress_counter_view.h"

#include <QPainter>
#include <QPainterPath>

ProgressCounterView::ProgressCounterView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressCounterView::set(const QString &caption, int done, int total)
{
    caption_ = caption;
    done_ = done;
    total_ = total;
    update();
}

double ProgressCounterView::fraction() const
{
    // The total is tested first, so zero or less gives 0 without a division. The cast keeps the
    // fraction: 3 of 4 is 0.75, and 5 of 4 is held at 1.
    return total_ <= 0 ? 0.0 : std::clamp(double(done_) / total_, 0.0, 1.0);
}

QString ProgressCounterView::counterText() const
{
    return QStringLiteral("%1/%2").arg(done_).arg(total_);
}

QSize ProgressCounterView::sizeHint() const
{
    return {380, kBarHeight + kGap + kRowHeight};
}

void ProgressCounterView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), kBarHeight);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
    painter.fillPath(trackPath, QColor::fromRgba(kTrack));
    painter.save();
    // The filled part is a plain rectangle cut to the track's rounded shape, so even a short one
    // follows the left curve. restore() lifts the clip, which would otherwise hide the text row.
    painter.setClipPath(trackPath);
    painter.fillRect(QRectF(0, 0, track.width() * fraction(), kBarHeight), QColor::fromRgba(kAccent));
    painter.restore();

    const QRect row(0, kBarHeight + kGap, width(), kRowHeight);
    const QFontMetrics metrics(font());
    const QString total = QStringLiteral("/%1").arg(total_);
    const QString done = QString::number(done_);
    const int counterWidth = metrics.horizontalAdvance(done + total);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(row.adjusted(0, 0, -counterWidth - kGap, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption_, Qt::ElideRight, row.width() - counterWidth - kGap));
    painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, total);
    painter.setPen(QColor::fromRgba(kAccent));
    // Moved left by the width of "/total", so the two colours meet without overlapping.
    painter.drawText(row.adjusted(0, 0, -metrics.horizontalAdvance(total), 0), Qt::AlignRight | Qt::AlignVCenter, done);
}
