// The header of one document tab: icon, title and close button, with its hover, pressed and selected looks.
#pragma once

#include "vevuzevido/views/widgets/fluent_tab.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>

class FluentTabStripButton;

class FluentTabHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 240;
    static constexpr int kTopRadius = 6;
    static constexpr int kIconGap = 5;
    static constexpr int kTitleGap = 4;
    static constexpr int kCloseGap = 4;
    static constexpr qreal kTitleSize = 12;
    // A title too long for its room fades out over this width at its cut.
    static constexpr qreal kTitleFade = 12;
    // A title shows only where at least this many of its first characters fit, so a narrow tab never shows
    // a lone letter: it keeps its icon alone.
    static constexpr int kMinTitleChars = 2;
    // How far the selected shape's bottom corners flare out beside the tab.
    static constexpr qreal kFlare = 6;
    static inline const QMargins kPadding{8, 3, 4, 3};
    static inline const QMargins kSelectedPadding{9, 3, 5, 4};

    explicit FluentTabHeader(QWidget *parent = nullptr);

    // The owner's description of the tab and how it stands in the strip.
    // `closeTooltip` gives the close button's tooltip in the language in force.
    void setTab(const FluentTab &tab, bool selected, QColor hoverColor, const std::function<QString()> &closeTooltip);
    std::function<void()> onSelect;
    std::function<void()> onClose;

    const FluentTab &tab() const { return tab_; }
    bool isSelected() const { return selected_; }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    FluentTabStripButton *closeButton() const { return closeButton_; }
    FluentTooltip *tooltip() const { return tooltip_; }

    // Background in the current state (the selected tab's is drawn by the strip with selectedShape).
    QColor backgroundColor() const;
    QColor foregroundColor() const;
    QRectF titleRect() const;
    // Whether the title is drawn at the current width.
    bool showsTitle() const;
    // Whether the drawn title is cut at the end of its room (and fades out there).
    bool titleOverflows() const;

    // Outline of the selected tab: rounded top corners, bottom corners flaring out by kFlare.
    static QPainterPath selectedShape(QSizeF size);
    // Paints the selected tab's shadow and shape in colour, with the tab at the painter's origin.
    static void paintSelected(QPainter &painter, QSizeF size, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QMargins padding() const { return selected_ ? kSelectedPadding : kPadding; }
    QFont titleFont() const;
    void placeCloseButton();
    static void run(const std::function<void()> &action);

    FluentTab tab_;
    bool selected_ = false;
    QColor hoverColor_;
    FluentTabStripButton *closeButton_ = nullptr;
    QPointer<FluentTooltip> tooltip_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool keyboardFocus_ = false;
};
