#include "views/preview/preview_page_bar.h"

#include "design/bn_click.h"
#include "views/preview/preview_cells.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

QWidget *tappable(const QString &image, std::function<void()> onTap)
{
    auto *square = new QWidget;
    square->setFixedSize(24, 24);
    auto *centre = new QHBoxLayout(square);
    centre->setContentsMargins(4, 4, 4, 4);
    centre->addWidget(preview_cells::picture(image, {16, 16}));
    return new BNClick(square, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    }, BNClickOptions{4, std::nullopt, std::nullopt});
}

QString arrow(const char *kind, bool dimmed)
{
    return QStringLiteral("preview_%1_%2.png").arg(QLatin1String(kind), dimmed ? QStringLiteral("d") : QStringLiteral("n"));
}

} // namespace

QStringList PreviewPageBar::imageNames(int index, int total)
{
    QStringList names = {QStringLiteral("preview_scale_small.png"), QStringLiteral("preview_scale_big.png"),
                         QStringLiteral("preview_scale_fit.png")};
    if (total < 2)
        return names;
    const bool atStart = index == 0;
    const bool atEnd = index + 1 == total;
    return names << arrow("first", atStart) << arrow("pre", atStart) << arrow("next", atEnd) << arrow("last", atEnd);
}

PreviewPageBar::PreviewPageBar(const PreviewPageBarArgs &args, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    const QStringList images = imageNames(args.index, args.total);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    row->addWidget(tappable(images[0], args.onZoomOut));
    row->addWidget(tappable(images[1], args.onZoomIn));
    row->addWidget(tappable(images[2], args.onFit));
    row->addStretch(1);
    if (args.total < 2)
        return;
    row->addWidget(tappable(images[3], args.onFirst));
    row->addWidget(tappable(images[4], args.onPrevious));
    auto *number = new QLabel(QString::number(args.index + 1));
    number->setFixedSize(48, 24);
    number->setAlignment(Qt::AlignCenter);
    number->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 12px; border: 1px solid #DCDCDC; border-radius: 4px;"));
    row->addWidget(number);
    auto *total = new QLabel(QStringLiteral("/ ") + QString::number(args.total));
    total->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 12px;"));
    row->addWidget(total);
    row->addWidget(tappable(images[5], args.onNext));
    row->addWidget(tappable(images[6], args.onLast));
    pageText_ = number->text() + QLatin1Char(' ') + total->text();
}

void PreviewPageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), 10, 10);
}
