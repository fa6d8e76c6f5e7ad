// The arrow over either end of a strip of pictures (the fill pane's printed labels, the PDF page's
// thumbnails): its hover picture while the pointer is over it, a tap moving the strip.
#pragma once

#include <QLabel>

#include <functional>

class StripArrow : public QLabel {
    Q_OBJECT
public:
    static constexpr int kSide = 24;

    StripArrow(QString normal, QString hovered, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString normal_;
    QString hovered_;
    std::function<void()> onTap_;
};
