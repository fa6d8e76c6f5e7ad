// The editor kit's one button: icon, caption or both, with normal, hovered, selected and disabled looks.
#pragma once

#include "design/bn_style.h"

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class MivoraTheme;
class QGraphicsDropShadowEffect;

// Per-corner radii of the button surface.
struct LabelCornerRadii {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;
    bool operator==(const LabelCornerRadii &) const = default;
};

struct LabelButtonOptions {
    std::function<void()> onPressed; // none: the button is inert
    bool disabled = false;
    bool selected = false;

    std::optional<QColor> color; // none: no fill
    std::optional<QColor> selectedColor;
    std::optional<QColor> disabledColor; // none: the theme's disabled grey
    std::optional<QColor> hoverColor;    // none: the theme's hover colour
    std::optional<QColor> highlightColor; // none: the theme's pressed colour

    std::optional<QPixmap> icon; // without it no icon is shown in any state
    std::optional<QPixmap> selectIcon;
    std::optional<QPixmap> disabledIcon;
    std::optional<QPixmap> hoverIcon;

    std::optional<QString> text;
    std::optional<BNTextStyle> textStyle;
    std::optional<BNTextStyle> selectedTextStyle;
    std::optional<BNTextStyle> disabledTextStyle;
    std::optional<BNTextStyle> hoverTextStyle;
    Qt::Alignment textAlign = Qt::AlignLeft;
    int maxLines = 0; // 0: unlimited
    bool expandText = false;

    Qt::Orientation direction = Qt::Horizontal;
    bool iconFirst = true;
    qreal spacing = 0;
    Qt::Alignment alignment = Qt::AlignCenter;
    QMargins contentPadding;
    QMargins padding;
    QMargins margin;

    std::optional<int> width;
    std::optional<int> height;
    // Size limits of the surface; given, they replace width and height.
    std::optional<QSize> minSize;
    std::optional<QSize> maxSize;

    qreal radius = 0;
    std::optional<LabelCornerRadii> borderRadius; // replaces radius
    std::optional<BNBorderSide> border;

    QWidget *child = nullptr; // replaces icon and caption; the button takes it over

    qreal elevation = 0;
    qreal hoverElevation = 0;
    QString tooltip; // empty: none

    const MivoraTheme *theme = nullptr; // none: looked up from the place of the button
};

class LabelButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTooltipWaitMs = 800;

    explicit LabelButton(LabelButtonOptions options, QWidget *parent = nullptr);

    const LabelButtonOptions &options() const { return options_; }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }

    // What the button shows in its current state.
    QColor currentFill() const;
    // The overlay over the fill (hover or pressed), transparent when none.
    QColor currentOverlay() const;
    std::optional<QPixmap> currentIcon() const;
    BNTextStyle currentTextStyle() const;
    qreal currentElevation() const;
    LabelCornerRadii cornerRadii() const;
    // Where icon and caption are drawn, in the button's coordinates (null rectangles when absent).
    QRectF iconRect() const;
    QRectF textRect() const;

    QRect surfaceRect() const { return rect().marginsRemoved(options_.margin); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const MivoraTheme &themeNow() const;
    bool isInert() const { return options_.disabled || !options_.onPressed; }
    // Whether the content follows the pointer at all.
    bool contentTracksHover() const { return options_.hoverIcon || options_.hoverTextStyle; }
    QSizeF iconSize() const;
    QSizeF textSize(qreal maxWidth) const;
    QSizeF contentSize() const;
    QRectF contentBox() const;
    void layoutParts(QRectF *icon, QRectF *text) const;
    void applyElevation();

    LabelButtonOptions options_;
    bool hovered_ = false;
    bool pressed_ = false;
    QGraphicsDropShadowEffect *shadow_ = nullptr;
};
