/*
 * Shows a picture that comes from embedded base64 text, an SVG document or a download, and writes
 * the node as JSON. A node holds its picture as a bitmap or as a vector picture with a natural
 * size; init fills one of the two from the content, and setPicture lets other code supply the
 * vector form. paint places the picture in the box, asks imagePaint how to colour it and draws it
 * directly, through a tinted layer or through the shader. Changing the clip or effect content
 * drops what was decoded, so init has to run again before there is something to paint.
 */
#include "ostrel/image_node.h"

#include "async/failure_text.h"
#include "canvas/long_text_digests.h"
#include "ostrel/image_download.h"
#include "ostrel/label_json_util.h"
#include "ostrel/lv_image.h"
#include "ostrel/svg_cache_network_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using Json = nlohmann::ordered_json;

namespace image_node_detail {

// Decoded sources by a digest of their text, in insertion order.
std::vector<std::pair<QString, QByteArray>> &bytesCache()
{
    // One list for the whole process, shared by the nodes and kept until clearBytesCache empties
    // it.
    static std::vector<std::pair<QString, QByteArray>> cache;
    return cache;
}

// How many device pixels one unit of the painter's coordinates covers.
double deviceScale(const QPainter &painter)
{
    // The root of the determinant is the mean scale of both axes: 2 across and 8 down give 4, and
    // a rotation alone gives 1. The lower bound keeps the result above zero for a collapsed
    // transform.
    const QTransform t = painter.deviceTransform();
    return std::max(1e-6, std::sqrt(std::abs(t.determinant())));
}

} // namespace image_node_detail

using image_node_detail::bytesCache;
using image_node_detail::deviceScale;

ImageNode::ImageNode(const ImageNodeArgs &image, std::optional<QSizeF> size, const LabelNodeArgs &args)
    : ImageNode(NodeCode::image, image, size, args)
{
}

ImageNode::ImageNode(NodeCode code, const ImageNodeArgs &image, std::optional<QSizeF> size, const LabelNodeArgs &args)
    : LabelCanvasNode(code, size, args), imageType(image.imageType), content(image.content), fill(image.fill),
      templateSize(image.templateSize), networkContent(image.networkContent), effectType(image.effectType),
      effectValue(image.effectValue), maxEffectValue(image.maxEffectValue), minEffectValue(image.minEffectValue),
      backgroundColor(image.backgroundColor), binaryPath(image.binaryPath), reverse(image.reverse),
      clipContent_(image.clipContent), effectContent_(image.effectContent)
{
}

// Collects the picture's fields in the form the constructor takes, so a node can be built again
// from them; the size and the general label arguments are not part of it. Designated initializers
// must follow the order in which ImageNodeArgs declares its fields.
ImageNodeArgs ImageNode::imageArgs() const
{
    return {.imageType = imageType,
            .content = content,
            .fill = fill,
            .templateSize = templateSize,
            .networkContent = networkContent,
            .effectType = effectType,
            .effectValue = effectValue,
            .maxEffectValue = maxEffectValue,
            .minEffectValue = minEffectValue,
            .backgroundColor = backgroundColor,
            .binaryPath = binaryPath,
            .reverse = reverse,
            .clipContent = clipContent_,
            .effectContent = effectContent_};
}

QFuture<void> ImageNode::init()
{
    // Tried again at each init until the program loads. Without it imagePaint returns no shader
    // and bitmaps are drawn in their own colours.
    if (!shader_) {
        if (auto program = LabelShadersBinding::instance().loadFragmentProgram(
                QString::fromLatin1(LabelShadersBinding::colorTransformFilter)))
            shader_ = std::make_shared<FragmentShader>(std::move(program));
    }
    // Asks the members rather than image(), which would draw a vector picture to a bitmap just to
    // learn that it is there.
    if (hasPicture_ || !image_.isNull())
        return QtFuture::makeReadyFuture();

    switch (imageType) {
    case NodeImageType::svg:
        renderSvg(content);
        break;
    case NodeImageType::binary:
        adoptImage(decodeBinaryImage());
        break;
    case NodeImageType::networkSvg:
        // Content already fetched is kept in the node as base64 and preferred, so no download is
        // needed; content itself holds the address for the two network types.
        if (networkContent && !networkContent->isEmpty())
            renderSvg(LvImage::decodeBase64(*networkContent).value_or(QByteArray()));
        else
            return pendingDownload([this] { return loadNetworkSvg(); });
        break;
    case NodeImageType::network:
        if (networkContent && !networkContent->isEmpty())
            adoptImage(decodeRaster(LvImage::decodeBase64(*networkContent).value_or(QByteArray())));
        else
            return pendingDownload([this] { return loadNetworkImage(); });
        break;
    }
    return QtFuture::makeReadyFuture();
}

// Takes a function instead of a future, so that the download does not begin unless one is due. A
// default-constructed future counts as finished, which lets the first call through.
QFuture<void> ImageNode::pendingDownload(const std::function<QFuture<void>()> &start)
{
    // Every build calls init: builds during a download wait for it instead of starting another.
    if (!download_.isFinished())
        return download_;
    download_ = start();
    return download_;
}

// A node without a size takes the bitmap's pixel size; a given size stays. A null image leaves the
// size alone, so a later successful load can still set it.
void ImageNode::adoptImage(const QImage &image)
{
    image_ = image;
    if (!image_.isNull() && !size)
        size = QSizeF(image_.size());
}

// Parses the document and adopts it as a vector picture with the view box as its natural size.
// False means an unreadable document or one over the picture limit; in both cases the node's
// present picture stays.
bool ImageNode::renderSvg(const QByteArray &document)
{
    auto renderer = std::make_shared<QSvgRenderer>(document);
    if (!renderer->isValid())
        return false;
    const QSizeF natural = renderer->viewBoxF().size();
    pictureError_ = LvImage::beyondPictureLimit(natural, QStringLiteral("the SVG picture"));
    if (!pictureError_.isEmpty())
        return false;
    // The closure shares ownership of the renderer, which must live as long as the picture can be
    // painted.
    setPicture([renderer, natural](QPainter &painter) { renderer->render(&painter, QRectF(QPointF(0, 0), natural)); },
               natural);
    return true;
}

void ImageNode::setPicture(VectorPicture picture, const QSizeF &naturalSize)
{
    picture_ = std::move(picture);
    pictureSize_ = naturalSize;
    hasPicture_ = true;
    image_ = QImage();
    pictureBitmapDue_ = true;
    if (!size)
        size = pictureBitmapSize(naturalSize).whole;
}

// For 8192 by 2000.9 the whole size is 8192 by 2000, the shrink 0.5 and the bitmap 4096 by 1000.
// Small pictures are not enlarged, and each side stays at least 1: at 10000 by 1 the short side
// would otherwise round down to 0.
ImageNode::PictureBitmapSize ImageNode::pictureBitmapSize(const QSizeF &naturalSize)
{
    // The bitmap of an SVG picture at its natural size, cut to whole pixels; drawing scales the vector picture,
    // so the bitmap (its ratio, the recolouring's samples) needs no more than kMaxBitmapSide.
    constexpr double kMaxBitmapSide = 4096;
    const QSizeF whole(std::max(1.0, std::floor(naturalSize.width())), std::max(1.0, std::floor(naturalSize.height())));
    const double shrink = std::min(1.0, kMaxBitmapSide / std::max(whole.width(), whole.height()));
    return {whole, shrink, QSize(std::max(1, int(whole.width() * shrink)), std::max(1, int(whole.height() * shrink)))};
}

const QImage &ImageNode::image() const
{
    // A picture is drawn to a bitmap only when something reads it: a plain vector picture paints itself, and
    // a label printed row after row draws each of its barcodes once instead of twice.
    if (pictureBitmapDue_) {
        pictureBitmapDue_ = false;
        const PictureBitmapSize bitmap = pictureBitmapSize(pictureSize_);
        QImage image(bitmap.pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is handed over, as an image should not
            // be shared while it is still being painted on.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(bitmap.shrink, bitmap.shrink);
            picture_(painter);
        }
        image_ = image;
    }
    return image_;
}

// Decodes the body and keeps it for later builds. A failed download is logged and swallowed, so
// the returned future ends normally and the node simply has no picture.
QFuture<void> ImageNode::loadNetworkImage()
{
    const std::weak_ptr<int> alive = lifeToken_.token;
    return ImageDownload::get(QUrl(QString::fromUtf8(content)))
        .then(QCoreApplication::instance(),
              [this, alive](const QByteArray &bytes) {
                  // The node may be gone when the bytes arrive. The token is checked before the
                  // first use of this, and the handlers carry their own copy of the address for
                  // the log.
                  if (!alive.lock())
                      return;
                  const QImage decoded = decodeRaster(bytes);
                  adoptImage(decoded);
                  // Stored as PNG, whatever format arrived, and when no stored content exists yet;
                  // init then reads it back instead of downloading.
                  if (!decoded.isNull() && !networkContent) {
                      QByteArray png;
                      QBuffer buffer(&png);
                      buffer.open(QIODevice::WriteOnly);
                      if (decoded.save(&buffer, "PNG"))
                          networkContent = png.toBase64();
                  }
              })
        .onFailed([url = content] {
            qDebug().noquote() << "image node: cannot load" << url << failureText();
        });
}

QFuture<void> ImageNode::loadNetworkSvg()
{
    const std::weak_ptr<int> alive = lifeToken_.token;
    // The continuation takes the future itself, so it also runs when the loader failed. A missing
    // result and a document renderSvg turns down are logged alike; a good document is stored as it
    // arrived, without conversion.
    return SvgCacheNetworkLoader(QUrl(QString::fromUtf8(content)))
        .prepareMessage()
        .then(QCoreApplication::instance(), [this, alive, url = content](QFuture<QByteArray> done) {
            if (!alive.lock())
                return;
            if (done.resultCount() > 0 && renderSvg(done.result()))
                networkContent = done.result().toBase64();
            else
                qDebug().noquote() << "image node: cannot load the SVG document" << url;
        });
}

QSizeF ImageNode::bundleSize() const
{
    if (size)
        return *size;
    // Reading image() may draw the vector picture to a bitmap; the test of size above spares that
    // for sized nodes.
    if (!image().isNull())
        return QSizeF(image().size());
    return {kDefaultSide, kDefaultSide};
}

// The base64 text to show: the effect's result while an effect is on, else the clipped picture,
// else the original content. Each step falls back to the next when its text is absent.
const QByteArray &ImageNode::binarySource() const
{
    return (effectType != NodeImageEffectType::original && effectContent_) ? *effectContent_
                                                                         : (clipContent_ ? *clipContent_ : content);
}

// Fills image_ before init, which then finds it and returns early. It does not go through the
// shared cache of decoded bytes, and does nothing for other types or when a picture is there
// already.
void ImageNode::decodeAhead()
{
    if (imageType != NodeImageType::binary || hasPicture_ || !image_.isNull())
        return;
    // Read from the text in place: a photo's bytes are not held whole beside its text and its pixels.
    const std::unique_ptr<QIODevice> bytes = LvImage::base64Device(binarySource());
    adoptImage(bytes ? decodeRaster(bytes.get()) : decodeRaster(QByteArray()));
}

// Looks the source up by its SHA-256 digest and decodes it on a miss. Invalid text is cached as
// empty bytes, so it is not decoded again while its entry lasts.
QByteArray ImageNode::getBinaryImage() const
{
    const QByteArray &source = binarySource();
    // Keyed by a digest of the text itself, so two different sources never share an entry.
    const QString key = QStringLiteral("image_node_") +
                        QString::fromLatin1(QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex());
    auto &cache = bytesCache();
    for (const auto &[cachedKey, bytes] : cache)
        if (cachedKey == key)
            return bytes;
    // Text that is not valid base64 shows nothing rather than a picture of the bytes that happened to decode.
    const QByteArray bytes = LvImage::decodeBase64(source).value_or(QByteArray());
    if (cache.size() > size_t(kBytesCacheLimit))
        cache.pop_back();
    cache.emplace_back(key, bytes);
    return bytes;
}

QImage ImageNode::decodeBinaryImage()
{
    return decodeRaster(getBinaryImage());
}

QImage ImageNode::decodeRaster(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeRaster(&buffer);
}

// The size is asked before read, so a picture over the limit is refused before memory for its
// pixels is taken. pictureError_ is set anew each time, which clears the message of an earlier
// refusal.
QImage ImageNode::decodeRaster(QIODevice *device)
{
    QImageReader reader(device);
    pictureError_ = LvImage::beyondPictureLimit(QSizeF(reader.size()), QStringLiteral("the picture"));
    return pictureError_.isEmpty() ? reader.read() : QImage();
}

// Drops both forms of the picture together. The bitmap flag has to go with picture_, or image()
// would call an empty function. The size and the stored download stay, so the next init brings the
// new picture up in the same box.
void ImageNode::clearCacheImage()
{
    image_ = QImage();
    picture_ = nullptr;
    hasPicture_ = false;
    pictureBitmapDue_ = false;
    // The picture shown changes: the canvas must not copy what it kept of the old one.
    markChanged();
}

// An equal value returns early, sparing a new decoding and a redraw. After a real change the node
// shows nothing until init or decodeAhead has run.
void ImageNode::setClipContent(const std::optional<QByteArray> &value)
{
    if (value == clipContent_)
        return;
    clipContent_ = value;
    clearCacheImage();
}

void ImageNode::setEffectContent(const std::optional<QByteArray> &value)
{
    if (value == effectContent_)
        return;
    effectContent_ = value;
    clearCacheImage();
}

// The largest rectangle of the picture's ratio that fits the box, centred. A 400 by 100 picture in
// a 300 by 100 box first gets the full height, 400 by 100, which is too wide, so it becomes 300 by
// 75 at (0, 12.5). An odd number of quarter turns inverts the ratio. Neither side of the picture
// may be zero.
QRectF ImageNode::originFillRect(const QSizeF &picture, const QSizeF &box, int quarterTurns)
{
    const double W = box.width();
    const double H = box.height();
    const double a = (quarterTurns % 2 != 0) ? picture.height() / picture.width() : picture.width() / picture.height();
    const QSizeF fitHeight(H * a, H);
    const QSizeF fitWidth(W, W / a);
    QSizeF chosen = W > H ? fitHeight : fitWidth;
    if (chosen.width() > W)
        chosen = fitWidth;
    if (chosen.height() > H)
        chosen = fitHeight;
    return {(W - chosen.width()) / 2, (H - chosen.height()) / 2, chosen.width(), chosen.height()};
}

QRectF ImageNode::imageDstRect(std::optional<QSizeF> box) const
{
    const QSizeF boxSize = box ? *box : (size ? *size : bundleSize());
    // A full fill returns before image() is asked, so a vector picture that fills its box is not
    // drawn to a bitmap for its ratio.
    if (fill == ImageFill::full || image().isNull())
        return {QPointF(0, 0), boxSize};
    return originFillRect(QSizeF(image().size()), boxSize, quarterTurns.value_or(0));
}

// Chooses between the shader, a tint and plain drawing. An image goes to the shader when its
// colour is neither opaque black nor fully transparent, those two meaning its own colours. Bitmap
// materials and symbols go there whatever their colour, and vector ones get a tint.
ImageNodePaint ImageNode::imagePaint() const
{
    ImageNodePaint paint;
    const NodeCode kind = code();
    const bool material = kind == NodeCode::material || kind == NodeCode::symbol;
    const QRgb rgba = color().rgba();
    const bool recoloured = rgba != 0xFF000000 && qAlpha(rgba) != 0;
    // image() stands last in this condition and in the next, so that the cheap tests can rule a
    // node out before a vector picture is drawn to a bitmap.
    const bool rasterMaterial =
        material && (imageType == NodeImageType::binary || imageType == NodeImageType::network) && !image().isNull();
    if ((kind == NodeCode::image && recoloured && !image().isNull()) || rasterMaterial) {
        if (shader_) {
            const QRectF d = imageDstRect();
            constexpr double kInkThreshold = 0.9;
            SetUniforms::setFloatUniforms(*shader_, [&](UniformsSetter &u) {
                u.setFloat(kInkThreshold);
                u.setSize(d.size());
                u.setColor(color());
                u.setFloat(reverse ? 1.0 : 0.0);
            });
            shader_->setImageSampler(0, image());
        }
        paint.shader = shader_;
        return paint;
    }
    if (material) {
        paint.colorFilter = reverse ? ImageNodePaint::ColorFilter::reverseTint : ImageNodePaint::ColorFilter::tint;
        paint.filterColor = color();
    }
    return paint;
}

namespace image_node_detail {

// The picture drawn into a layer and tinted: its covered pixels in the colour, or white on a field of it.
QImage tintedLayer(const ImageNode::VectorPicture &picture, const QSizeF &natural, QSize pixels,
                   const ImageNodePaint &paint)
{
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels.width() / natural.width(), pixels.height() / natural.height());
    picture(p);
    // Back to pixel coordinates, as the fills below cover the layer by its pixel size, not by the
    // picture's natural one.
    p.resetTransform();
    const QRect all(QPoint(0, 0), pixels);
    if (paint.colorFilter == ImageNodePaint::ColorFilter::tint) {
        // SourceIn keeps the layer's coverage and replaces its colour, so a half-covered edge
        // pixel stays half transparent under an opaque tint.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(all, paint.filterColor);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(all, Qt::white);
        // The white shape stays on top and the colour fills in behind it, giving white on a
        // coloured field.
        p.setCompositionMode(QPainter::CompositionMode_DestinationAtop);
        p.fillRect(all, paint.filterColor);
    }
    return layer;
}

} // namespace image_node_detail

namespace {

bool onGreyImage(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return device && device->devType() == QInternal::Image &&
           static_cast<const QImage *>(device)->format() == QImage::Format_Grayscale8;
}

// A grey image is a label drawn at a printer's dots. Qt blends an anti-aliased fill on it span by span and
// hands a large one to threads of its own, woken for every label; a solid rectangle there is filled in whole
// pixels at once instead, its edges on the nearest dot. A clear colour laid over changes no pixel at all.
void fillBackground(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const bool over = painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    // Holds for SourceOver alone: under a mode such as Source a clear colour would erase pixels,
    // so other modes go on to the plain fill.
    if (over && colour.alpha() == 0)
        return;
    // Excludes rotated and sheared painters, where the rectangle's edges do not run along the
    // pixels, and translucent colours, which need blending.
    const bool wholeDots = over && colour.alpha() == 255 && painter.transform().type() <= QTransform::TxScale &&
                           onGreyImage(painter);
    if (!wholeDots) {
        painter.fillRect(box, colour);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, colour);
    painter.restore();
}

} // namespace

// With neither form of the picture, nothing is painted, not even the background. Otherwise the
// background covers the whole box first and the picture goes into its rectangle on top.
void ImageNode::paint(QPainter &painter, const QSizeF &boxSize)
{
    if (!hasPicture_ && image_.isNull())
        return;
    const QRectF box(QPointF(0, 0), boxSize);
    if (backgroundColor)
        fillBackground(painter, box, *backgroundColor);
    const QRectF d = imageDstRect(boxSize);
    if (d.isEmpty())
        return;
    const ImageNodePaint p = imagePaint();
    const double scale = deviceScale(painter);
    // Layers are made at the node's size on the device; a node far larger than any label is not drawn.
    if (const QString refused = LvImage::beyondPictureLimit(d.size() * scale, QStringLiteral("the node's picture"));
        !refused.isEmpty()) {
        pictureError_ = refused;
        return;
    }
    // Rounded up so that a layer has at least the resolution it is shown at: a width of 100.2 at
    // scale 2 gives 201 pixels.
    const QSize devicePixels(std::max(1, int(std::ceil(d.width() * scale))),
                             std::max(1, int(std::ceil(d.height() * scale))));

    painter.save();
    if (hasPicture_ && (imageType == NodeImageType::svg || imageType == NodeImageType::networkSvg)) {
        // Vector drawing may reach beyond its view box; the clip holds it to the rectangle, within
        // a clip the caller has set.
        painter.setClipRect(d, Qt::IntersectClip);
        if (p.colorFilter == ImageNodePaint::ColorFilter::none) {
            painter.translate(d.topLeft());
            // Maps natural units to the rectangle: a 200 by 80 picture in a 400 by 160 rectangle
            // is drawn at twice its size, without a bitmap in between.
            painter.scale(d.width() / pictureSize_.width(), d.height() / pictureSize_.height());
            picture_(painter);
        } else {
            painter.drawImage(d, image_node_detail::tintedLayer(picture_, pictureSize_, devicePixels, p));
        }
    } else if (!p.shader) {
        painter.setClipRect(d, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(d, image(), QRectF(image().rect()));
    } else {
        painter.drawImage(d, p.shader->render(devicePixels));
    }
    painter.restore();
}

namespace {

// Absent text becomes null, which keeps it distinct from text that is present but empty.
Json imageJsonTextOrNull(const std::optional<QByteArray> &text)
{
    return text ? LongTextDigests::jsonText(*text) : Json(nullptr);
}

} // namespace

Json ImageNode::toJson() const
{
    Json json = basicJson();
    json["type"] = enumName(imageType).toStdString();
    json["content"] = LongTextDigests::jsonText(content);
    json["fill"] = enumName(fill).toStdString();
    json["background_color"] =
        backgroundColor ? Json(static_cast<std::uint32_t>(backgroundColor->rgba())) : Json(nullptr);
    json["network_content"] = imageJsonTextOrNull(networkContent);
    json["clip_content"] = imageJsonTextOrNull(clipContent_);
    json["effect_content"] = imageJsonTextOrNull(effectContent_);
    json["effect_type"] = enumName(effectType).toStdString();
    json["effect_value"] = effectValue;
    json["min_effect_value"] = minEffectValue;
    json["max_effect_value"] = maxEffectValue;
    json["binary_path"] = LabelJsonUtil::textOrNull(binaryPath);
    json["reverse"] = reverse;
    return json;
}

// The picture is dropped first, while the base part is still in use: clearCacheImage calls
// markChanged, which belongs to it.
void ImageNode::dispose()
{
    clearCacheImage();
    LabelCanvasNode::dispose();
}

// Frees the decoded bytes for all nodes at once. Nodes keep the pictures they have already made; a
// later decoding reads its source text again.
void ImageNode::clearBytesCache()
{
    bytesCache().clear();
}

QStringList ImageNode::bytesCacheKeys()
{
    QStringList keys;
    for (const auto &entry : bytesCache())
        keys << entry.first;
    return keys;
}
