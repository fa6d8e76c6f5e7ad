// A small icon button of the document tab strip (add, scroll and close), with its tooltip while enabled.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class FluentTooltip;

class FluentTabStripButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 24;
    static constexpr int kRadius = 4;

    enum class Glyph { Plus, CaretLeft, CaretRight, Close };
    // The strip's own icons, drawn in the primary text colour.
    static QPixmap glyph(Glyph glyph, int size);

    // `tooltip` gives the tooltip's text in the language in force; it is asked again when the language changes.
    FluentTabStripButton(QPixmap icon, std::function<QString()> tooltip, std::function<void()> onPressed,
                         QWidget *parent = nullptr);

    void setIcon(QPixmap icon);
    void setOnPressed(std::function<void()> onPressed) { onPressed_ = std::move(onPressed); }
    // A disabled button shows no tooltip.
    FluentTooltip *tooltip() const { return tooltip_; }
    QString tooltipText() const { return tooltipText_ ? tooltipText_() : QString(); }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    // Background in the current state: transparent at rest.
    QColor currentFill() const;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncTooltip();

    QPixmap icon_;
    std::function<QString()> tooltipText_;
    std::function<void()> onPressed_;
    QPointer<FluentTooltip> tooltip_;
    bool hovered_ = false;
    bool pressed_ = false;
};
