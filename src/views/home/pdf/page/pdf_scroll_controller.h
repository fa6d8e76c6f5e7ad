// A scroll position that a screen's scroll area follows, so the PDF page's controller can move the
// thumbnail strip or the tool row without holding the widgets.
#pragma once

#include <QEasingCurve>
#include <QObject>

class PdfScrollController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    double offset() const { return offset_; }
    // The scroll area keeps the offset in step as the user scrolls.
    void setOffset(double offset) { offset_ = offset; }
    void animateTo(double offset, int durationMs, QEasingCurve::Type curve = QEasingCurve::InOutQuad)
    {
        offset_ = offset;
        emit animateRequested(offset, durationMs, curve);
    }

signals:
    void animateRequested(double offset, int durationMs, QEasingCurve::Type curve);

private:
    double offset_ = 0;
};
