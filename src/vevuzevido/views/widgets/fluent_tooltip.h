// A text bubble for a control after the pointer rests on it or while it is long-pressed; one shows at a time.
#pragma once

#include "design/bn_style.h"
#include "vevuzevido/views/widgets/fluent_tooltip_bubble.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

// Overrides of the theme's tooltip settings; none keeps the theme's.
struct FluentTooltipStyle {
    std::optional<int> waitDuration;      // ms of rest before showing
    std::optional<int> showDuration;      // ms a long-press tooltip stays after release
    std::optional<int> hoverShowDuration; // ms a hover tooltip stays after the pointer leaves
    std::optional<qreal> verticalOffset;
    std::optional<bool> preferBelow;
    std::optional<QMargins> padding;
    std::optional<BNTextStyle> textStyle;
};

class FluentTooltip : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 1000;
    static constexpr int kShowMs = 1500;
    static constexpr int kHoverShowMs = 0;
    static constexpr qreal kVerticalOffset = 24;
    static constexpr int kFadeInMs = 150;
    static constexpr int kFadeOutMs = 75;
    static constexpr int kLongPressMs = 500;
    // Distance the bubble keeps from the overlay's edges.
    static constexpr int kScreenMargin = 10;
    static inline const QMargins kPadding{8, 5, 8, 7};
    // The theme's caption style.
    static inline const BNTextStyle kTextStyle{QColor::fromRgba(0xE4000000), 12, 400, std::nullopt};

    // Gives child a tooltip (owned by child); an empty message gives none and answers nullptr.
    static FluentTooltip *attach(QWidget *child, const QString &message, const FluentTooltipStyle &style = {});
    // As attach, with the message `message()` gives, asked again each time the language changes.
    static FluentTooltip *attachTranslated(QWidget *child, std::function<QString()> message,
                                           const FluentTooltipStyle &style = {});
    ~FluentTooltip() override;

    const QString &message() const { return message_; }
    QWidget *child() const { return child_; }
    // The bubble while it exists (shown or concealed).
    FluentTooltipBubble *bubble() const { return bubble_; }
    bool isVisible() const;
    bool isConcealed() const { return concealed_; }
    // Shows the bubble now: true when newly shown or revealed, false when it already showed.
    bool ensureTooltipVisible();

    // Tooltips that have a bubble, oldest first.
    static QList<FluentTooltip *> openedTooltips();
    // Whether a mouse is present; without one the child has no hover handling and bubbles stand at the
    // child's centre.
    static void setMouseConnected(bool connected);
    static bool mouseConnected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FluentTooltip(QWidget *child, const QString &message, const FluentTooltipStyle &style);

    void showTooltip();
    void handleMouseExit();
    void handlePress();
    void dismissTooltip(bool immediately = false);
    void createNewEntry();
    void removeEntry();
    void concealTooltip();
    void revealTooltip();
    void fadeIn();
    void fadeOut();
    void fadeOutDone();
    void cancelShowTimer();
    void cancelHideTimer();
    void startHideTimer(int ms);
    void placeBubble();

    static void revealLastTooltip();

    QPointer<QWidget> child_;
    QString message_;
    FluentTooltipStyle style_;
    QPointer<FluentTooltipBubble> bubble_;
    std::optional<QPoint> pointer_; // global, while the pointer is over the child
    // Pending timers are cancelled by moving on their generation.
    quint64 showGeneration_ = 0;
    quint64 hideGeneration_ = 0;
    quint64 fadeGeneration_ = 0;
    quint64 pressGeneration_ = 0;
    bool showPending_ = false;
    bool hidePending_ = false;
    bool longPress_ = false;
    bool concealed_ = false;
    bool forceRemoval_ = false;
};
