// A tappable area around a child view, with a hover colour and a one-second click debounce.
#pragma once

#include "design/bn_debounce_click_delegate.h"
#include "design/bn_style.h"

#include <QWidget>

#include <optional>

struct BNClickOptions {
    qreal borderRadius = 0;
    std::optional<BNBoxDecoration> decoration;
    std::optional<QColor> hoverColor; // none: the theme's hover colour
};

class BNClick : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kThemeHoverColor = 0x0A000000;

    // child may be nullptr for an empty area; the area takes ownership of it.
    BNClick(QWidget *child, std::function<void()> onTap, BNClickOptions options = {}, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    BNDebounceClickDelegate &delegate() { return m_delegate; }
    bool isHovered() const { return m_hovered; }
    void setDecoration(std::optional<BNBoxDecoration> decoration);

signals:
    // Every tap that reached the area, accepted or not.
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_child;
    BNClickOptions m_options;
    BNDebounceClickDelegate m_delegate;
    bool m_hovered = false;
    bool m_pressed = false;
};
