// The bar under a preview's image: zoom out, zoom in and fit, and for two pages or more the page
// navigation with the page number. The arrows at an end are dimmed but stay tappable.
#pragma once

#include <QWidget>

#include <functional>

struct PreviewPageBarArgs {
    int index = 0; // 0-based
    int total = 1;
    std::function<void()> onZoomOut;
    std::function<void()> onZoomIn;
    std::function<void()> onFit;
    std::function<void()> onFirst;
    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onLast;
};

class PreviewPageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;

    explicit PreviewPageBar(const PreviewPageBarArgs &args, QWidget *parent = nullptr);

    // The pictures the bar shows, left to right.
    static QStringList imageNames(int index, int total);
    QString pageText() const { return pageText_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString pageText_;
};
