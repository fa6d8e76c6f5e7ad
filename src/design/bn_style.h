// Small value types of the kit's look: text styles, border sides and box decorations.
#pragma once

#include "design/bn_divider_border.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <optional>

class QPainter;

struct BNTextStyle {
    QColor color = QColor::fromRgba(0xFF111111);
    qreal size = 14;
    int weight = 400; // 100..900, as in CSS
    // Line height as a multiple of the font size; none keeps the font's own.
    std::optional<qreal> lineHeight;

    QFont font() const;
    BNTextStyle withColor(QColor c) const
    {
        BNTextStyle copy = *this;
        copy.color = c;
        return copy;
    }
    bool operator==(const BNTextStyle &) const = default;
};

struct BNBorderSide {
    qreal width = 1;
    QColor color = Qt::black;
    bool operator==(const BNBorderSide &) const = default;
};

// Fill, rounded corners and border of a box.
struct BNBoxDecoration {
    std::optional<QColor> color;
    qreal radius = 0;
    std::optional<BNBorderSide> border;
    std::optional<BNDividerBorder> dividers; // drawn over the box's edges after the border

    void paint(QPainter &painter, const QRectF &box) const;
};

// The kit's scroll bars: a slim rounded thumb, always shown and draggable, no track and no arrows.
class BNScrollBars {
public:
    static constexpr int kThickness = 6;
    static QString styleSheet();
};

// Lays out and draws a label cut with an ellipsis after a number of lines.
class BNTextPainter {
public:
    // The size the text takes within maxWidth; maxLines 0 means no limit.
    static QSizeF measure(const QString &text, const BNTextStyle &style, qreal maxWidth, int maxLines);
    // Whether the text shows whole in maxWidth and maxLines, with no word cut by an ellipsis.
    static bool fits(const QString &text, const BNTextStyle &style, qreal maxWidth, int maxLines);
    static void draw(QPainter &painter, const QRectF &box, const QString &text, const BNTextStyle &style,
                     int maxLines, Qt::Alignment alignment);
};
