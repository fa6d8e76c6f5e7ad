// A row or column of views that scrolls, with an arrow at each end while there is more to see that way.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class KitTween;
class LabelButton;

class ScrollTabBar : public QWidget {
    Q_OBJECT
public:
    // An arrow shows once more than this lies beyond its end.
    static constexpr int kArrowThreshold = 20;
    static constexpr int kArrowThickness = 20;
    static constexpr int kPanStep = 10;
    // How far one notch of a mouse wheel moves the strip: about one button of the editor's bars.
    static constexpr int kWheelStep = 60;
    static constexpr int kPanAnimationMs = 50;
    static constexpr int kPanRepeatMs = 50;
    static constexpr int kArrowFadeMs = 150;
    // How far an arrow's clip reaches towards the content, so that only its inner side shows a shadow.
    static constexpr int kClipExtension = 5;
    // How far the strip fades out beside a shown arrow.
    static constexpr int kEdgeFade = 32;
    // The platform's long-press delay.
    static constexpr int kLongPressMs = 500;
    static constexpr QRgb kArrowColor = 0xFF484A4D;

    enum class ClipDirection { Up, Right, Down, Left };
    // The clip of an arrow of the given size, extended towards direction.
    static QRect arrowClip(ClipDirection direction, QSize size);

    // children and leading are taken over.
    ScrollTabBar(Qt::Orientation direction, const QList<QWidget *> &children, QWidget *leading = nullptr,
                 QWidget *parent = nullptr);
    ~ScrollTabBar() override;

    Qt::Orientation direction() const { return direction_; }
    double scrollOffset() const { return offset_; }
    double maxScrollOffset() const;
    bool isStartArrowShown() const { return showStart_; }
    bool isEndArrowShown() const { return showEnd_; }
    QWidget *startArrow() const;
    QWidget *endArrow() const;
    // The button inside an arrow, for pressing it.
    LabelButton *arrowButton(bool end) const;
    // 0 hidden .. 1 shown; between while fading.
    double arrowOpacity(bool end) const;
    // The band of the strip (in the strip's coordinates) that fades out beside an arrow; empty while the
    // arrow is hidden.
    QRect edgeFadeRect(bool end) const;
    // The pointer may drag the strip; not while a view inside has the keyboard focus.
    bool isDragEnabled() const { return dragEnabled_; }
    bool isPanning() const { return panning_; }
    QWidget *strip() const { return viewport_; }

    void jumpTo(double offset);
    // One step of the arrows, animated.
    void scrollPan(bool forward);
    // Starts (or with start false stops) repeating steps while an arrow is held.
    void timerScrollPan(bool start, bool forward);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The wheel (either of its axes, or a touchpad's pixels) moves the strip along its direction.
    void wheelEvent(QWheelEvent *event) override;

private:
    class Arrow;

    int along(QSize size) const { return direction_ == Qt::Horizontal ? size.width() : size.height(); }
    int across(QSize size) const { return direction_ == Qt::Horizontal ? size.height() : size.width(); }
    double along(QPointF point) const { return direction_ == Qt::Horizontal ? point.x() : point.y(); }
    QSize leadingSize() const;
    void layoutStrip();
    void placeContent();
    void scrollListener();
    void focusListener(QWidget *now);
    void setArrowShown(bool end, bool shown);
    void watchForDrag(QWidget *widget);
    void schedulePan(quint64 generation, bool forward);

    Qt::Orientation direction_;
    QPointer<QWidget> leading_;
    QWidget *area_;
    QWidget *viewport_;
    QWidget *content_;
    QWidget *shadows_;
    Arrow *startArrow_;
    Arrow *endArrow_;
    KitTween *panTween_;

    double offset_ = 0;
    int viewLength_ = 0;
    int contentLength_ = 0;
    bool showStart_ = false;
    bool showEnd_ = false;
    bool dragEnabled_ = true;
    bool panning_ = false;
    quint64 panGeneration_ = 0;

    // A drag under way: where the press was and where the strip stood then.
    QPointer<QWidget> dragTarget_;
    quint64 pressTime_ = 0;
    double dragPress_ = 0;
    double dragStartOffset_ = 0;
    bool dragging_ = false;
    bool sendingCancel_ = false;
};
