// The PDF page's label box: the current page fitted inside the label's outline (dotted, coloured while the
// water mark is being edited) with the water mark over it. It keeps the mark's place and size between
// rebuilds and follows the controller's water-mark events.
#pragma once

#include "app/utils/event_bus.h"
#include "views/home/pdf/view/pdf_water_frame.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

class PdfPageUtil;

class PdfContentImage : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kAccent = 0xFF3370FF;
    static constexpr int kFrameInset = 10;

    explicit PdfContentImage(PdfPageUtil *util, QWidget *parent = nullptr);

    // `box`: the label box before zoom; the widget takes it times the zoom.
    void apply(const QSizeF &box, double zoom);

    const PdfWaterState &water() const { return water_; }
    PdfWaterState &water() { return water_; }
    PdfWaterFrame *waterFrame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void onEvent(const BusMessage &message);
    void placeWater();
    static QImage decoded(const QByteArray &data, qint64 printIndex, QByteArray *key, qint64 *keyIndex, QImage *cache);

    QPointer<PdfPageUtil> util_;
    EventSubscription subscription_;
    PdfWaterState water_;
    PdfWaterFrame *frame_;
    double boxWidth_ = 0;
    double zoom_ = 1;
    // The last decoded page and mark, with the bytes they came from.
    QByteArray pageKey_;
    qint64 pageEffect_ = -1;
    QImage page_;
    QByteArray markKey_;
    qint64 markEffect_ = -1;
    QImage mark_;
};
