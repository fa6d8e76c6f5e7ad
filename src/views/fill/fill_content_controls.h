// The small building blocks of the fill pane's preview: the empty box that offers the template choice,
// the outlined picture-and-text buttons under the label, and the zoom bar.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;

class FillEmptyWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillEmptyWidget(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> onTap_;
};

class FillContentButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kIconSide = 16;

    FillContentButton(const QString &text, const QString &imageName, std::function<void()> onTap,
                      QWidget *parent = nullptr);
};

class FillContentScaleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kWidth = 150;
    static constexpr int kIconSide = 20;

    FillContentScaleBar(double scale, std::function<void()> onZoomIn, std::function<void()> onZoomOut,
                        std::function<void()> onFit, QWidget *parent = nullptr);

    // The zoom as the bar shows it: the scale times 100 cut to a whole number, then "%".
    static QString percentText(double scale);
    QLabel *percentLabel() const { return percent_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *percent_;
};
