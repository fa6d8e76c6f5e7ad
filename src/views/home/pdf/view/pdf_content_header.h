// The PDF page's page area: the label box at the label's ratio, fitted into the page area of the frame
// metrics, zoomed around its centre and clipped to the area.
#pragma once

#include <QWidget>

class PdfContentImage;
class PdfPageUtil;

class PdfContentHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xFFF2F3F5;

    explicit PdfContentHeader(PdfPageUtil *util, QWidget *parent = nullptr);

    // The window's height and the home centre's width give the largest box the label may take.
    void apply(double windowHeight, double homeCenterWidth);

    PdfContentImage *contentImage() const { return image_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void centre();

    PdfPageUtil *util_;
    PdfContentImage *image_;
};
