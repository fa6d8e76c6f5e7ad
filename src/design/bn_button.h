// The kit's button: fill, content, border and cursor follow its state (normal, hovered, pressed, selected, disabled).
#pragma once

#include "design/bn_style.h"

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

struct BNButtonOptions {
    std::function<void()> onTap; // none makes the button disabled
    bool disabled = false;
    bool selected = false;

    std::optional<QColor> fillColor; // none is transparent
    std::optional<QColor> selectedFillColor;
    QColor disabledFillColor = QColor::fromRgba(0xFF8C8C8C);
    QColor hoverColor = QColor::fromRgba(0x1E999999);
    QColor pressedColor = QColor::fromRgba(0x3C999999);
    qreal cornerRadius = 0;
    std::optional<qreal> clipRadius;

    std::optional<int> width;
    std::optional<int> height;
    std::optional<QSize> minSize; // size constraints, used instead of width and height when given
    std::optional<QSize> maxSize;
    QMargins padding;
    QMargins contentPadding;
    Qt::Alignment alignment = Qt::AlignCenter;
    QMargins margin;

    QString text;
    std::optional<BNTextStyle> textStyle;
    std::optional<BNTextStyle> selectedTextStyle;
    std::optional<BNTextStyle> disabledTextStyle;
    std::optional<BNTextStyle> hoverTextStyle;
    int maxLines = 0; // 0: no limit
    bool tightLineHeight = false;
    bool textFills = false;

    std::optional<QPixmap> icon;
    std::optional<QPixmap> selectedIcon;
    std::optional<QPixmap> disabledIcon;
    std::optional<QPixmap> hoverIcon;
    QSize iconSize{16, 16};
    bool iconFirst = true;
    int spacing = 0;

    std::optional<BNBorderSide> border;
    std::optional<BNBorderSide> selectedBorder;
    std::optional<BNBorderSide> disabledBorder;
    std::optional<BNBorderSide> hoverBorder;

    // Replaces the icon and label entirely; the button takes ownership.
    QWidget *child = nullptr;
    std::optional<Qt::CursorShape> cursor;
};

class BNButton : public QWidget {
    Q_OBJECT
public:
    explicit BNButton(BNButtonOptions options, QWidget *parent = nullptr);

    const BNButtonOptions &options() const { return m_options; }
    void setSelected(bool selected);
    void setText(const QString &text);

    bool isDisabled() const { return m_options.disabled || !m_options.onTap; }
    // Whether the content box follows the pointer (it has a hover icon, text style or border and no child).
    bool tracksHover() const;
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

    // What the button shows now.
    QColor currentFill() const;
    std::optional<QPixmap> currentIcon() const;
    BNTextStyle currentTextStyle() const;
    std::optional<BNBorderSide> currentBorder() const;
    // The pressable surface (inside the margin) and the content box (inside the padding).
    QRect surfaceRect() const;
    QRect contentRect() const;
    // Where the label is drawn; null without a label.
    QRectF captionRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool contentHovered() const { return m_hovered && tracksHover(); }
    QSize contentSize() const;
    void layoutParts(QRectF *icon, QRectF *text) const;
    void applySizeRules();
    void applyCursor();

    BNButtonOptions m_options;
    bool m_hovered = false;
    bool m_pressed = false;
};
