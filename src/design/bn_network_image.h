// An image by web address: a vector image for an SVG document, else a cached raster image.
#pragma once

#include "design/bn_shrunk_image.h"

#include <QFuture>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ImageCacheManager;
class QSvgRenderer;

struct BNNetworkImageOptions {
    std::optional<int> width;
    std::optional<int> height;
    QWidget *errorView = nullptr;   // owned by the image
    QWidget *placeholder = nullptr; // owned by the image
    Qt::Alignment alignment = Qt::AlignCenter;
    ImageCacheManager *cacheManager = nullptr; // none: the default image cache
};

class BNNetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class State { empty, loading, vector, raster, failed };


    // Where SVG documents come from: their bytes for an address, or a future without a result.
    using SvgSource = std::function<QFuture<QByteArray>(const QUrl &)>;

    explicit BNNetworkImage(const QString &address, BNNetworkImageOptions options = {}, QWidget *parent = nullptr);
    ~BNNetworkImage() override;

    // Only these two spellings count: ".svg" and ".SVG".
    static bool isSvgAddress(const QString &address);
    // The label library's SVG disk cache unless replaced.
    static void setSvgSource(SvgSource source);
    static QFuture<QByteArray> loadSvg(const QUrl &url);

    State state() const { return m_state; }
    // The placeholder or error view showing now, or nullptr.
    QWidget *shownView() const;
    QImage rasterImage() const { return m_raster; }
    // Where the picture is drawn inside the view.
    QRectF pictureRect() const;

    QSize sizeHint() const override;

signals:
    void stateChanged(BNNetworkImage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setState(State state);
    void showOnly(QWidget *view);

    QString m_address;
    BNNetworkImageOptions m_options;
    State m_state = State::empty;
    QImage m_raster;
    BNShrunkImage m_shown;
    std::unique_ptr<QSvgRenderer> m_svg;
};
