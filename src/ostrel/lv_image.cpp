/*
 * Holds a picture's source as text, bytes or a file path, turns it into a QImage, and converts it
 * to and from JSON. loadImage drives the work: it takes the kept bytes or else sourceBytes, passes
 * them through decode, and calls keepBytes only after decoding succeeded. The kept bytes go into
 * the exported document, so a later load needs no source. Base64 text is checked in full before
 * any decoding, because the decoders rely on whole groups and correct padding.
 */
#include "ostrel/lv_image.h"

#include "ostrel/image_download.h"
#include "ostrel/label_json_util.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPromise>
#include <QSvgRenderer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

using Json = nlohmann::ordered_json;

namespace lv_image_detail {

// For these kinds the data itself is the content, written as base64 under "data"; toJson therefore
// leaves "img_bytes" null for them.
bool isByteKind(LvImageType type)
{
    return type == LvImageType::bytes || type == LvImageType::svgBytes;
}

bool isFileKind(LvImageType type)
{
    return type == LvImageType::file || type == LvImageType::svgFile;
}

// Returns a future that has already failed, so callers meet an immediate error in the same way as
// one that arrives later from a download.
template <typename T>
QFuture<T> failedFuture(const QString &message, const QUrl &url = {})
{
    QPromise<T> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(ImageLoadException(message, 0, url)));
    promise.finish();
    return promise.future();
}

} // namespace lv_image_detail

using namespace lv_image_detail;

LvImage::LvImage(Data data, std::optional<QString> name, std::optional<QString> path, LvImageType type,
                 std::optional<Headers> headers, double scale, std::optional<QSizeF> svgSize)
    : data(std::move(data)), svgSize(svgSize), scale(scale), type(type), headers(std::move(headers)),
      name(std::move(name)), path(std::move(path))
{
}

namespace {

// The value of a base64 digit of the standard alphabet, or -1.
constexpr int base64Digit(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    return c == u'+' ? 62 : c == u'/' ? 63 : -1;
}

constexpr char16_t base64Unit(char c)
{
    // Going through uchar keeps bytes from 0x80 up in the range 0x80 to 0xFF; a signed char would
    // widen to 0xFF80 and above.
    return char16_t(uchar(c));
}

constexpr char16_t base64Unit(QChar c)
{
    return c.unicode();
}

// Canonical padded standard base64: digits of the alphabet only, one or two '=' only at the end of a text of
// whole groups, and no stray bits in the last digit before them; exactly the texts that encoding writes.
template <typename Text>
bool canonicalBase64(Text text)
{
    const qsizetype size = text.size();
    if (size % 4 != 0)
        return false;
    // Empty text is valid and decodes to no bytes. The return also keeps the indexing below within
    // the text, which from here on has at least four characters.
    if (size == 0)
        return true;
    const qsizetype padding = base64Unit(text[size - 1]) != u'=' ? 0 : base64Unit(text[size - 2]) != u'=' ? 1 : 2;
    // An '=' before the counted padding has no digit value, so "====" or padding in the middle is
    // refused here.
    for (qsizetype at = 0; at < size - padding; ++at)
        if (base64Digit(base64Unit(text[at])) < 0)
            return false;
    // Two '=' leave one byte in 12 bits, so the last digit has 4 unused bits; one '=' leaves 2.
    // "QQ==" passes because Q is 16, while "QR==" fails because R is 17 and sets an unused bit.
    const int stray = padding == 2 ? 0x0F : padding == 1 ? 0x03 : 0;
    return (base64Digit(base64Unit(text[size - padding - 1])) & stray) == 0;
}

// Decodes a checked text piece by piece, so that no second copy of a text of megabytes is made on the way.
template <typename Text, typename Latin1>
QByteArray decodeCheckedBase64(Text text, Latin1 latin1)
{
    // Whole groups, so only the last piece holds padding.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    QByteArray bytes;
    // An upper bound: padding makes the result at most two bytes shorter, so the appends do not
    // reallocate.
    bytes.reserve(text.size() / 4 * 3);
    for (qsizetype at = 0; at < text.size(); at += kPiece)
        bytes.append(QByteArray::fromBase64(latin1(text.sliced(at, std::min(kPiece, text.size() - at)))));
    return bytes;
}

// The bytes of a checked base64 text, decoded a piece at a time where they are read.
class Base64Device : public QIODevice {
public:
    // The text must already have passed canonicalBase64; the size and the reads below are computed
    // from its length without further checks.
    explicit Base64Device(QByteArray text) : text_(std::move(text))
    {
        const qsizetype padding = text_.endsWith("==") ? 2 : text_.endsWith('=') ? 1 : 0;
        // Every four characters stand for three bytes, less one for each '=': "QQ==" gives 3 - 2 =
        // 1.
        size_ = text_.size() / 4 * 3 - padding;
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    // Unbuffered sends reads straight to readData, without QIODevice's read-ahead buffer holding
    // decoded bytes as well.
    bool open(OpenMode mode) override { return QIODevice::open(mode | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 from = pos();
        // At the end this is zero and beyond it negative; either way the loop does not run and the
        // read returns 0.
        const qint64 count = std::min(maxSize, size_ - from);
        qint64 written = 0;
        // Whole groups of four characters, so that only the text's last group holds padding; only the groups
        // the read needs, a bounded piece at a time.
        constexpr qint64 kPieceGroups = 1 << 16;
        // The first group not needed, rounded up. Reading 3 bytes from position 4 gives (4 + 3 +
        // 2) / 3 = 3, so groups 1 and 2 are decoded, which hold bytes 3 to 8.
        const qint64 endGroup = (from + count + 2) / 3;
        for (qint64 group = from / 3; written < count;) {
            const qint64 groups = std::min(kPieceGroups, endGroup - group);
            // fromRawData wraps the characters without copying them; text_ outlives the temporary,
            // so the pointer stays valid.
            const QByteArray piece = QByteArray::fromBase64(
                QByteArray::fromRawData(text_.constData() + group * 4, qsizetype(groups * 4)));
            // Bytes of the first group that lie before the read position: 4 + 0 - 3 = 1 in the
            // example above. Later pieces start on the next wanted byte, so there it is 0.
            const qint64 skip = from + written - group * 3;
            const qint64 take = std::min(qint64(piece.size()) - skip, count - written);
            std::memcpy(data + written, piece.constData() + skip, size_t(take));
            written += take;
            group += groups;
        }
        return std::max<qint64>(written, 0);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray text_;
    qint64 size_ = 0;
};

} // namespace

std::unique_ptr<QIODevice> LvImage::base64Device(const QByteArray &text)
{
    // The device is created only for checked text; null tells the caller that the text was
    // refused. Empty text gives a device of size 0.
    if (!canonicalBase64(QByteArrayView(text)))
        return nullptr;
    auto device = std::make_unique<Base64Device>(text);
    device->open(QIODevice::ReadOnly);
    return device;
}

std::optional<QByteArray> LvImage::decodeBase64(QByteArrayView text)
{
    // Canonical padded standard base64 only: a character outside the alphabet, a cut-off text or stray bits
    // in the last character are refused rather than skipped, so damaged content never passes for a picture
    // and one picture has one text.
    if (!canonicalBase64(text))
        return std::nullopt;
    return decodeCheckedBase64(text, [](QByteArrayView piece) { return piece.toByteArray(); });
}

std::optional<QByteArray> LvImage::decodeBase64(QStringView text)
{
    if (!canonicalBase64(text))
        return std::nullopt;
    // The check has left only characters of the base64 alphabet and '=', so the conversion to
    // Latin-1 loses nothing.
    return decodeCheckedBase64(text, [](QStringView piece) { return piece.toLatin1(); });
}

std::optional<QByteArray> LvImage::readLocalFile(const QString &path, QString *error)
{
    // Writes the reason behind the path if the caller asked for it, and returns the empty result
    // for the caller to pass on.
    auto refuse = [&](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("%1 %2").arg(path, reason);
        return std::nullopt;
    };
    // A document names the file: no network shares, no devices or pipes, no relative paths, nothing larger
    // than a download may be.
    if (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")))
        return refuse(QStringLiteral("is on a network share"));
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return refuse(QStringLiteral("is not an absolute path"));
    if (!info.isFile())
        return refuse(QStringLiteral("is not a file"));
    if (info.size() > ImageDownload::sizeLimit)
        return refuse(QStringLiteral("is larger than the size limit"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot be read: %1").arg(file.errorString()));
    // Asks for one byte more than allowed, because the file can grow after the size check. Exactly
    // sizeLimit bytes pass; one more shows that the file is too large, where a plain read up to
    // the limit would return a cut-off file as whole.
    QByteArray bytes = file.read(ImageDownload::sizeLimit + 1);
    if (bytes.size() > ImageDownload::sizeLimit)
        return refuse(QStringLiteral("is larger than the size limit"));
    return bytes;
}

LvImage LvImage::fromJson(const Json &json)
{
    const LvImageType type =
        LabelJsonUtil::readEnum<LvImageType>(LabelJsonUtil::readText(json, "type")).value_or(LvImageType::network);
    // The scale is the one key without a fallback; a missing type means network.
    const auto scale = LabelJsonUtil::readReal(json, "scale");
    if (!scale)
        throw JsonTypeError("\"scale\": expected a real, found nothing");
    // Used for both "data" and "img_bytes"; the key only serves to name the culprit in the error.
    auto decoded = [](const QString &text, const char *key) {
        auto bytes = decodeBase64(text.toLatin1());
        if (!bytes)
            throw JsonTypeError(std::string("\"") + key + "\": expected base64 text");
        return *bytes;
    };

    Data data;
    const auto text = LabelJsonUtil::readText(json, "data");
    // A missing "data" gives empty bytes or an empty path for these kinds, while the text kinds
    // below keep the empty alternative of Data.
    if (isByteKind(type))
        data = decoded(text.value_or(QString()), "data");
    else if (isFileKind(type))
        data = LvImageFile{text.value_or(QString())};
    // Older documents wrote a missing URL or SVG text as the text "null"; reading it as an address would
    // fetch "null" and make the label differ from its own export.
    else if (text && *text != QLatin1String("null"))
        data = *text;

    std::optional<QSizeF> svgSize;
    if (LabelJsonUtil::readMap(json, "svg_size"))
        svgSize = LabelJsonUtil::readSize(json, "svg_size");
    std::optional<Headers> headers;
    if (const Json *map = LabelJsonUtil::readMap(json, "headers")) {
        headers.emplace();
        for (const auto &[key, value] : map->items()) {
            if (!value.is_string())
                throw JsonTypeError("\"headers\": expected text values, found " + value.dump());
            headers->insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        }
    }
    LvImage image(std::move(data), LabelJsonUtil::readText(json, "name"), LabelJsonUtil::readText(json, "path"), type,
                  std::move(headers), *scale, svgSize);
    // Stored bytes make loadImage skip the source, so the picture shows without a download or its
    // file.
    if (const auto stored = LabelJsonUtil::readText(json, "img_bytes"))
        image.imageBytes = decoded(*stored, "img_bytes");
    return image;
}

Json LvImage::toJson() const
{
    Json json = Json::object();
    // Bytes and missing data need their own branches: dataText would describe them as "12 bytes"
    // or the word "null" instead of giving content that fromJson can read back.
    if (const auto *bytes = std::get_if<QByteArray>(&data))
        json["data"] = bytes->toBase64().toStdString();
    else if (std::holds_alternative<std::monostate>(data))
        json["data"] = nullptr;
    else
        json["data"] = dataText().toStdString();
    json["scale"] = scale;
    json["svg_size"] = svgSize ? LabelJsonUtil::sizeToJson(*svgSize) : Json();
    json["type"] = enumName(type).toStdString();
    if (headers) {
        Json map = Json::object();
        for (auto it = headers->begin(); it != headers->end(); ++it)
            map[it.key().toStdString()] = it.value().toStdString();
        json["headers"] = map;
    } else {
        json["headers"] = nullptr;
    }
    json["img_bytes"] = imageBytes && !isByteKind(type) ? Json(imageBytes->toBase64().toStdString()) : Json();
    json["name"] = LabelJsonUtil::textOrNull(name);
    json["path"] = LabelJsonUtil::textOrNull(path);
    return json;
}

LvImage LvImage::copy(const QString &newName) const
{
    // Copies the source but neither the kept bytes nor a waiting callback, so the copy loads from
    // its source. The new name also becomes the path, and the scale returns to 1.
    return LvImage(data, newName, newName, type, headers, 1, svgSize);
}

// Holds one callback at a time; a new one replaces the old. It runs once, at the next successful
// load.
void LvImage::imageBytesLoadComponent(std::function<void(const QByteArray &bytes)> callback)
{
    bytesLoadCallback = std::move(callback);
}

bool LvImage::isEqual(const LvImage &other, bool /*deep*/) const
{
    // The cheap comparisons come first, so large data is compared only when the rest agrees. Name,
    // path and kept bytes do not count.
    return data.index() == other.data.index() && type == other.type && svgSize == other.svgSize &&
           scale == other.scale && headers == other.headers && data == other.data;
}

size_t LvImage::hash(size_t seed) const
{
    // The constant keeps a file path from hashing like a text source with the same characters.
    // Headers are left out of the hash, so images that differ only there collide and isEqual has
    // to tell them apart.
    const size_t dataHash = std::visit(
        [](const auto &value) -> size_t {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, LvImageFile>)
                return qHash(value.path) ^ 0x5f1e;
            else
                return qHash(value);
        },
        data);
    // Whether a size is present is hashed separately, so no size and a size of 0 x 0 feed
    // different values.
    return qHashMulti(seed, dataHash, scale, int(type), svgSize.has_value(), svgSize ? svgSize->width() : 0.0,
                      svgSize ? svgSize->height() : 0.0);
}

bool LvImage::isSvg() const
{
    // Matches the lower-case "svg" in svgString, svgNetwork, svgBytes and svgFile. A new SVG kind
    // must contain it in the same case, or decode will treat it as a raster picture.
    return enumName(type).contains(QLatin1String("svg"));
}

// Describes the source in error messages. toJson also writes the result for text and file sources,
// so those two must come back unchanged.
QString LvImage::dataText() const
{
    return std::visit(
        [](const auto &value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, LvImageFile>)
                return value.path;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QStringLiteral("%1 bytes").arg(value.size());
            else
                return value;
        },
        data);
}

QFuture<QByteArray> LvImage::sourceBytes() const
{
    // At most one of these pointers is set. If it does not fit the type, the case breaks out to
    // the failed future at the end.
    const QString *text = std::get_if<QString>(&data);
    const QByteArray *bytes = std::get_if<QByteArray>(&data);
    const LvImageFile *file = std::get_if<LvImageFile>(&data);
    switch (type) {
    case LvImageType::bytes:
        if (bytes)
            return QtFuture::makeReadyFuture(*bytes);
        break;
    case LvImageType::svgBytes:
        // The round trip through QString replaces invalid UTF-8 sequences, so the SVG parser
        // receives well-formed UTF-8.
        if (bytes)
            return QtFuture::makeReadyFuture(QString::fromUtf8(*bytes).toUtf8());
        break;
    case LvImageType::svgString:
        if (text)
            return QtFuture::makeReadyFuture(text->toUtf8());
        break;
    case LvImageType::file:
    case LvImageType::svgFile:
        if (file) {
            QString error;
            // The file is read during this call, not in the background, so the returned future is
            // already finished.
            if (auto read = readLocalFile(file->path, &error))
                return QtFuture::makeReadyFuture(*read);
            return failedFuture<QByteArray>(error);
        }
        break;
    case LvImageType::network:
    case LvImageType::svgNetwork:
        // One download per load; its bytes are both the picture and what the document keeps.
        if (text)
            return ImageDownload::get(QUrl(*text), headers.value_or(Headers()));
        break;
    }
    return failedFuture<QByteArray>(dataText() + QStringLiteral(" is empty and cannot be loaded as an image."));
}

// Returns an empty text when the size is acceptable, otherwise the message for the exception. The
// area is multiplied as double, so large sides cannot overflow an integer, and infinite or NaN
// sizes are refused.
QString LvImage::beyondPictureLimit(const QSizeF &pixels, const QString &what)
{
    if (std::isfinite(pixels.width()) && std::isfinite(pixels.height()) && pixels.width() <= kMaxPictureSide
        && pixels.height() <= kMaxPictureSide && pixels.width() * pixels.height() <= double(kMaxPicturePixels))
        return {};
    return QStringLiteral("%1 declares %2 x %3 pixels, beyond the render limit of %4 a side and %5 in all")
        .arg(what)
        .arg(pixels.width(), 0, 'g', 12)
        .arg(pixels.height(), 0, 'g', 12)
        .arg(kMaxPictureSide)
        .arg(kMaxPicturePixels);
}

QImage LvImage::decode(const QByteArray &bytes) const
{
    QImage image;
    if (isSvg()) {
        QSvgRenderer renderer(bytes);
        // A renderer that rejects the bytes yields the default QSizeF, which counts as empty, so
        // broken SVG and SVG without a size end in the same exception.
        const QSizeF natural = renderer.isValid() ? QSizeF(renderer.defaultSize()) : QSizeF();
        if (natural.isEmpty())
            throw ImageLoadException(dataText() + QStringLiteral(" is empty and cannot be loaded as an image."), 0, {});
        // The target keeps the picture's ratio: the height of a wide-or-square box, else the width.
        QSizeF target = natural;
        if (svgSize) {
            // A natural size of 200 x 100 has ratio 2: a box of 300 x 120 gives 240 x 120, and a
            // box of 50 x 80 gives 50 x 25.
            const double ratio = natural.width() / natural.height();
            target = svgSize->width() >= svgSize->height() ? QSizeF(svgSize->height() * ratio, svgSize->height())
                                                           : QSizeF(svgSize->width(), svgSize->width() / ratio);
        }
        // Must come before the conversion to int and the allocation: converting a double beyond
        // the range of int is undefined, and the image would take its memory before being refused.
        if (const QString refused = beyondPictureLimit(target * scale, dataText()); !refused.isEmpty())
            throw ImageLoadException(refused, 0, {});
        // Rounding up keeps a fractional last row or column. A scale of zero or less gives an
        // empty size and is refused just below.
        const QSize pixels(int(std::ceil(target.width() * scale)), int(std::ceil(target.height() * scale)));
        if (pixels.isEmpty())
            throw ImageLoadException(dataText() + QStringLiteral(" is empty and cannot be loaded as an image."), 0, {});
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, and SVG leaves unpainted areas untouched, so
        // without this they would show leftover memory.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), target * scale));
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        // The reader takes the size from the picture's header where the format allows it, so an
        // oversized picture is refused before read() allocates its pixels.
        if (const QString refused = beyondPictureLimit(QSizeF(reader.size()), dataText()); !refused.isEmpty())
            throw ImageLoadException(refused, 0, {});
        image = reader.read();
        if (image.isNull())
            throw ImageLoadException(dataText() + QStringLiteral(" cannot be decoded as a picture."), 0, {});
    }
    // A picture of 360 pixels at scale 1.5 then counts as 240 units wide when drawn. The test
    // matters for raster pictures, since the SVG branch has already refused such a scale.
    if (scale > 0)
        image.setDevicePixelRatio(scale);
    return image;
}

void LvImage::keepBytes(const QByteArray &bytes)
{
    imageBytes = bytes;
    // The callback is taken out before it runs, so it fires once, and one that registers a
    // successor does not have it erased. The bytes are stored first and are visible to it.
    if (auto callback = std::exchange(bytesLoadCallback, nullptr))
        callback(bytes);
}

QFuture<QImage> LvImage::loadImage(const std::shared_ptr<LvImage> &image)
{
    if (image->imageBytes) {
        // No future surrounds this decode, so the exception is caught and turned into a failed
        // one. The source is not tried when kept bytes fail.
        try {
            const QImage decoded = image->decode(*image->imageBytes);
            // The bytes are already kept; the call is there to run a waiting callback.
            image->keepBytes(*image->imageBytes);
            return QtFuture::makeReadyFuture(decoded);
        } catch (const ImageLoadException &error) {
            return failedFuture<QImage>(QString::fromUtf8(error.what()));
        }
    }
    // Only bytes that decode are kept: a document never carries a file or a download that is no picture, and
    // a failed load leaves the source to be tried again.
    return image->sourceBytes().then(QCoreApplication::instance(), [image](const QByteArray &bytes) {
        const QImage decoded = image->decode(bytes);
        image->keepBytes(bytes);
        return decoded;
    });
}

QFuture<QImage> LvImageExtension::toUIImage(const std::shared_ptr<LvImage> &image)
{
    // Every failure becomes a null QImage, so callers test isNull() and do not learn the reason;
    // loadImage keeps it.
    return LvImage::loadImage(image).onFailed([] { return QImage(); });
}
