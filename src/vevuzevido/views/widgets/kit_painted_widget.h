// A widget, or a crisp pixmap, drawn by a function its owner gives.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <functional>

class KitPaintedWidget : public QWidget {
public:
    using Paint = std::function<void(QPainter &painter)>;

    KitPaintedWidget(QWidget *parent, Paint paint) : QWidget(parent), paint_(std::move(paint)) {}

    // A transparent pixmap of size logical pixels at the screen's pixel ratio, antialiased.
    static QPixmap pixmap(QSize size, const Paint &paint);

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint_(painter);
    }

private:
    Paint paint_;
};
