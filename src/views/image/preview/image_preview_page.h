// The image viewer dialog: one zoomable page per image, paged by dragging or by the previous and next
// buttons.
#pragma once

#include "views/image/preview/image_preview_bean.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QToolButton;
class QPropertyAnimation;

// A circle that fills clockwise with the fraction of a download done.
class ImagePreviewProgressRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 80;
    explicit ImagePreviewProgressRing(QWidget *parent = nullptr);
    double value() const { return value_; }
    void setProgress(qint64 received, qint64 total);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double value_ = 0;
};

// One image fitted into its page; the wheel zooms it between half and five times the fitted size and a
// drag moves it while it is larger than the page.
class ImagePreviewItem : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 5.0;

    explicit ImagePreviewItem(const QVariant &entry, QWidget *parent = nullptr);

    // Where an entry's picture comes from.
    enum class Source { network, file, bytes };
    static Source sourceOf(const QVariant &entry);

    bool isLoading() const { return ring_->isVisible(); }
    bool hasFailed() const { return failed_; }
    QImage image() const { return image_; }
    ImagePreviewProgressRing *ring() const { return ring_; }
    // 1 is the picture fitted whole into the page.
    double zoom() const { return zoom_; }
    void setZoom(double zoom, QPointF anchor = QPointF(-1, -1));
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setImage(const QImage &image);
    double fittedScale() const;
    void keepInside();

    QImage image_;
    bool failed_ = false;
    double zoom_ = 1;
    QPointF offset_; // of the picture's centre from the page's centre
    std::optional<QPointF> dragFrom_;
    ImagePreviewProgressRing *ring_;
};

// The horizontal pager: one page per width, dragged with the mouse, springing back past its ends.
class ImagePreviewPager : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMoveMs = 200;

    ImagePreviewPager(const QVariantList &images, int index, QWidget *parent = nullptr);

    int index() const { return index_; }
    int count() const { return int(items_.size()); }
    ImagePreviewItem *item(int i) const { return items_.value(i); }
    // Moves to a page with the 200 ms ease.
    void animateTo(int index);

signals:
    void indexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutPages();
    void setIndex(int index);

    QWidget *strip_;
    QList<ImagePreviewItem *> items_;
    int index_ = 0;
    std::optional<QPoint> dragFrom_;
    QPointer<QPropertyAnimation> move_;
};

class ImagePreviewPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{700, 500};
    static constexpr int kButtonSide = 36;
    static constexpr int kButtonInset = 25;

    explicit ImagePreviewPage(const ImagePreviewBean &bean, QWidget *parent = nullptr);

    // Makes the page the dialog registry's "ImagePreview" dialog.
    static void installPage();
    static void open(const ImagePreviewBean &bean);

    // The bean as the user left it: its index follows the page shown.
    const ImagePreviewBean &bean() const { return bean_; }
    ImagePreviewPager *pager() const { return pager_; }
    QToolButton *previousButton() const { return previous_; }
    QToolButton *nextButton() const { return next_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateButtons();

    ImagePreviewBean bean_;
    QWidget *body_;
    ImagePreviewPager *pager_;
    QToolButton *previous_;
    QToolButton *next_;
};
