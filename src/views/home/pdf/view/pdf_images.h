// The PDF page's thumbnail strip: a caption with the current page and the count, one square cell per page
// of the document (empty until the page is rendered, blue-bordered for the current one), arrows over the
// ends when the row does not fit, and sideways scrolling by the mouse wheel.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

class PdfHorizontalScroll;
class PdfScrollController;
class QLabel;

struct PdfImagesArgs {
    QList<QByteArray> images; // the display image of every page rendered so far
    int pageIndex = 1;        // 1-based
    int pageCount = 0;
    qint64 printIndex = 0;
    std::function<void(int index)> onTap; // 0-based cell
};

class PdfImages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 72;
    static constexpr int kGap = 10;
    static constexpr int kArrowSide = 24;
    static constexpr int kArrowMs = 200;
    // The print effect whose pages are shown in grey.
    static constexpr qint64 kOriginEffect = 2;

    PdfImages(PdfScrollController *scroll, QWidget *parent = nullptr);

    void apply(PdfImagesArgs args);

    // The row needs its arrows when it is at least as wide as the strip.
    static bool needsArrows(int count, int width) { return count * kCell + (count - 1) * kGap >= width; }
    // A page's image as the page view and the strip show it: grey for the origin-image effect.
    static QImage showImage(const QByteArray &data, qint64 printIndex);

    QLabel *caption() const { return caption_; }
    PdfHorizontalScroll *strip() const { return strip_; }
    QList<QWidget *> cells() const { return cells_; }
    QWidget *previousArrow() const { return previous_; }
    QWidget *nextArrow() const { return next_; }
    bool arrowsShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap thumbnail(const QByteArray &data);
    void placeArrows();

    PdfImagesArgs args_;
    QLabel *caption_;
    PdfHorizontalScroll *strip_;
    QWidget *previous_;
    QWidget *next_;
    QList<QWidget *> cells_;
    // Decoded thumbnails by the page image they came from; the held bytes keep each key's data alive.
    struct Cached {
        QByteArray data;
        qint64 printIndex;
        QPixmap pixmap;
    };
    std::vector<Cached> cache_;
};
