// The live preview of the label setup dialog: one row of labels at their proportions, with the width
// and height written beside dimension lines, each label filled with the background colour and image.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <optional>

class BNNetworkLocalImage;

class TemplateCustomRightBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr double kMaxCell = 240;
    static constexpr double kCellGap = 6;
    static constexpr double kRing = 14;

    struct Preview {
        qint64 type = 0;
        // Always above 0: the page puts 10 mm in for a size it cannot read.
        double width = 0;
        double height = 0;
        QString widthText;
        QString heightText;
        QString diameterText;
        int columns = 1;
        QString backgroundColor;
        QString backgroundImage;
        std::optional<QByteArray> backgroundImageData;
    };

    // The size of one drawn label for a label of width × height (any unit) in `columns` columns.
    static QSizeF cellSize(qint64 type, double width, double height, int columns);

    explicit TemplateCustomRightBar(QWidget *parent = nullptr);

    void setPreview(const Preview &preview);
    const Preview &preview() const { return preview_; }
    // Where each label is drawn, in this widget's coordinates.
    QList<QRectF> cellRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeImages();
    QRectF rowRect() const;

    Preview preview_;
    QList<QPointer<BNNetworkLocalImage>> images_;
};
