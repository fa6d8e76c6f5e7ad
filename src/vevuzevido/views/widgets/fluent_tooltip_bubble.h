// The bubble of a tooltip: the message in a white rounded box with a soft shadow, above or below its anchor.
#pragma once

#include "design/bn_style.h"

#include <QMargins>
#include <QWidget>

class FluentTooltipBubble : public QWidget {
    Q_OBJECT
public:
    // Room around the box for its shadow.
    static constexpr int kShadowRoom = 10;
    static constexpr int kRadius = 4;

    FluentTooltipBubble(const QString &message, QMargins padding, BNTextStyle style, QWidget *overlay);

    const QString &message() const { return message_; }
    // The box in the overlay's coordinates.
    QRect boxGeometry() const { return geometry().marginsRemoved(shadowRoom()); }
    QSize boxSize() const;
    // Places the box above or below anchor (overlay coordinates), centred on it and inside the overlay.
    void place(QPoint anchor, qreal verticalOffset, bool preferBelow, int screenMargin);
    bool isBelow() const { return below_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QMargins shadowRoom() { return {kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom}; }

    QString message_;
    QMargins padding_;
    BNTextStyle style_;
    bool below_ = false;
};
