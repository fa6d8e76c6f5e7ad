// The label node that shows a picture: raster or SVG, stored in the document or downloaded once,
// with its cropped and effect-processed versions, fitted into its box and optionally recoloured.
#pragma once

#include "ostrel/label_canvas_node.h"
#include "ostrel/label_shaders_binding.h"

#include <QImage>
#include <functional>

// A picture's texts (base64 of its file, an SVG document's UTF-8, a URL) are bytes: a photo's base64 held as
// UTF-16 would take twice the room, and the label's texts share one copy between the node, the document
// read and the undo history.
struct ImageNodeArgs {
    NodeImageType imageType = NodeImageType::binary;
    QByteArray content = {};
    ImageFill fill = ImageFill::full;
    std::optional<QSizeF> templateSize = std::nullopt;
    std::optional<QByteArray> networkContent = std::nullopt;
    NodeImageEffectType effectType = NodeImageEffectType::blackAndWhite;
    double effectValue = 201;
    double maxEffectValue = 255;
    double minEffectValue = 0;
    std::optional<QColor> backgroundColor = std::nullopt;
    std::optional<QString> binaryPath = std::nullopt;
    bool reverse = false;
    std::optional<QByteArray> clipContent = std::nullopt;
    std::optional<QByteArray> effectContent = std::nullopt;
};

// What the drawing step paints with: the recolouring shader, or a colour filter over SVG content.
struct ImageNodePaint {
    enum class ColorFilter { none, tint, reverseTint };
    std::shared_ptr<FragmentShader> shader;
    ColorFilter colorFilter = ColorFilter::none;
    QColor filterColor;
};

class ImageNode : public LabelCanvasNode {
public:
    static constexpr double kDefaultSide = 150;
    // Decoded sources stay in memory; the first entries stay for the life of the program.
    static constexpr int kBytesCacheLimit = 20;

    ImageNode(const ImageNodeArgs &image, std::optional<QSizeF> size, const LabelNodeArgs &args);

    QFuture<void> init() override;
    QSizeF bundleSize() const override;
    // Why the picture was refused (beyond the render limit); empty when it was not.
    QString prepareError() const override { return pictureError_; }
    void paint(QPainter &painter, const QSizeF &size) override;
    ImageNodePaint imagePaint() const;

    // The bytes shown for binary content: the effect version, else the cropped one, else the content.
    QByteArray getBinaryImage() const;
    QImage decodeBinaryImage();
    // Decodes the binary picture before the node is first built, passing by the cache of decoded sources
    // that the UI thread shares: only for a node its caller holds alone (one just read on a worker).
    void decodeAhead();
    void clearCacheImage();

    // The construction inputs that make a node showing the same picture with the same settings.
    ImageNodeArgs imageArgs() const;
    const std::optional<QByteArray> &clipContent() const { return clipContent_; }
    void setClipContent(const std::optional<QByteArray> &content);
    const std::optional<QByteArray> &effectContent() const { return effectContent_; }
    void setEffectContent(const std::optional<QByteArray> &content);

    // Where the picture lands in a box: the whole box, or fitted and centred keeping its ratio.
    QRectF imageDstRect(std::optional<QSizeF> box = std::nullopt) const;
    static QRectF originFillRect(const QSizeF &picture, const QSizeF &box, int quarterTurns);

    // A vector picture: draws itself into (0, 0, natural size) of the painter's coordinates.
    using VectorPicture = std::function<void(QPainter &painter)>;
    // Shows a picture produced elsewhere (the barcode node's drawing) without parsing content.
    void setPicture(VectorPicture picture, const QSizeF &naturalSize);

    // The picture as a bitmap: a raster picture as decoded, a vector picture drawn at its natural size.
    const QImage &image() const;
    const std::shared_ptr<FragmentShader> &shader() const { return shader_; }

    nlohmann::ordered_json toJson() const override;
    void dispose() override;

    static void clearBytesCache();
    static QStringList bytesCacheKeys();

    NodeImageType imageType;
    QByteArray content;
    ImageFill fill;
    std::optional<QSizeF> templateSize;
    std::optional<QByteArray> networkContent;
    NodeImageEffectType effectType;
    double effectValue;
    double maxEffectValue;
    double minEffectValue;
    std::optional<QColor> backgroundColor;
    std::optional<QString> binaryPath;
    bool reverse;

protected:
    ImageNode(NodeCode code, const ImageNodeArgs &image, std::optional<QSizeF> size, const LabelNodeArgs &args);

private:
    bool renderSvg(const QByteArray &document);
    // A raster picture, or a null image (with the reason kept) when it declares more than the render limit.
    QImage decodeRaster(const QByteArray &bytes);
    QImage decodeRaster(QIODevice *device);
    QFuture<void> loadNetworkImage();
    QFuture<void> loadNetworkSvg();
    QFuture<void> pendingDownload(const std::function<QFuture<void>()> &start);
    void adoptImage(const QImage &image);
    const QByteArray &binarySource() const;
    struct PictureBitmapSize {
        QSizeF whole;
        double shrink;
        QSize pixels;
    };
    static PictureBitmapSize pictureBitmapSize(const QSizeF &naturalSize);

    std::optional<QByteArray> clipContent_;
    std::optional<QByteArray> effectContent_;
    mutable QImage image_;
    // A vector picture whose bitmap is drawn when it is first read.
    mutable bool pictureBitmapDue_ = false;
    VectorPicture picture_;
    QSizeF pictureSize_;
    bool hasPicture_ = false;
    QString pictureError_;
    std::shared_ptr<FragmentShader> shader_;
    QFuture<void> download_ = QtFuture::makeReadyFuture();
    // Downloads finishing after the node is gone find its token expired and leave the node alone; a copied
    // node has a token of its own.
    struct LifeToken {
        LifeToken() = default;
        LifeToken(const LifeToken &) {}
        LifeToken &operator=(const LifeToken &) { return *this; }
        std::shared_ptr<int> token = std::make_shared<int>(0);
    } lifeToken_;
};
