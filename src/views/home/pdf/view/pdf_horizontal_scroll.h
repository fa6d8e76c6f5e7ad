// A one-row horizontal scroll area of the PDF page: the mouse wheel's vertical turn scrolls it sideways,
// within the row's extent, and it follows and keeps the controller's scroll position.
#pragma once

#include <QPointer>
#include <QScrollArea>

class PdfScrollController;
class QVariantAnimation;

class PdfHorizontalScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit PdfHorizontalScroll(PdfScrollController *controller, QWidget *parent = nullptr);

    // Puts in the row; the pane's background shows around and between its pieces.
    void setRow(QWidget *row);
    int offset() const;
    int maxOffset() const;
    // Moves by `delta` pixels, clamped to the row, easing over `durationMs` (at once for 0).
    void scrollBy(int delta, int durationMs = 0);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void animateTo(double offset, int durationMs);

    QPointer<PdfScrollController> controller_;
    QVariantAnimation *animation_;
};
