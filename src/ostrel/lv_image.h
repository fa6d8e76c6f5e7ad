// The label library's image entity: a picture from one of seven kinds of source, loaded once and kept as
// bytes so that a label document can carry it.
#pragma once

#include "ostrel/lv_enums.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QMap>
#include <QSizeF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// A local file named by its path; a different kind of data from a text holding a URL or an SVG document.
struct LvImageFile {
    QString path;
    bool operator==(const LvImageFile &) const = default;
};

class LvImage {
public:
    // By type: a URL or SVG text, bytes, or a file; absent when a document gave no "data" to a text kind.
    using Data = std::variant<std::monostate, QString, QByteArray, LvImageFile>;
    using Headers = QMap<QString, QString>;

    LvImage(Data data, std::optional<QString> name, std::optional<QString> path, LvImageType type,
            std::optional<Headers> headers = std::nullopt, double scale = 1,
            std::optional<QSizeF> svgSize = std::nullopt);

    // Throws JsonTypeError for a value of the wrong kind (an integer "scale") and for base64 that is not valid.
    static LvImage fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    // The same picture under a new name (also its path), at scale 1 and not yet loaded.
    LvImage copy(const QString &name) const;

    // The callback gets the bytes once, at their next fill or reuse.
    void imageBytesLoadComponent(std::function<void(const QByteArray &bytes)> callback);

    // Same kind of data and source, SVG size, scale and headers, then the same file path, byte sequence or text.
    // Byte data is always compared in full; `deep` is kept for callers that ask for it.
    bool isEqual(const LvImage &other, bool deep = false) const;
    bool operator==(const LvImage &other) const { return isEqual(other); }
    // Over what equality compares: data, scale, type and SVG size.
    size_t hash(size_t seed = 0) const;

    // The decoded picture (device pixel ratio = scale): from the kept bytes, else from the source, which fills
    // them. SVG pictures are rasterised at their target size times the scale. Fails with ImageLoadException.
    static QFuture<QImage> loadImage(const std::shared_ptr<LvImage> &image);

    // The base64 text's bytes, or nothing when it is not canonical padded base64.
    static std::optional<QByteArray> decodeBase64(QByteArrayView text);
    // The same for a text held as a string, read in place.
    static std::optional<QByteArray> decodeBase64(QStringView text);
    // The base64 text's bytes read in place as a device (opened, random access), or none when the text is not
    // canonical padded base64: a reader decodes a picture without its bytes held whole beside its text.
    static std::unique_ptr<QIODevice> base64Device(const QByteArray &text);
    // A picture is decoded or drawn at most this large, as a label render is: a picture declaring more is
    // refused rather than allocated.
    static constexpr int kMaxPictureSide = 20000;
    static constexpr qint64 kMaxPicturePixels = 100'000'000;
    // Why a picture of that many pixels is refused ("the SVG declares ..."); empty when it is within the limit.
    static QString beyondPictureLimit(const QSizeF &pixels, const QString &what);
    // A local picture file named by a document: an absolute path of a regular file within the download size
    // limit, read whole; nothing (and a reason) otherwise.
    static std::optional<QByteArray> readLocalFile(const QString &path, QString *error = nullptr);

    Data data;
    std::optional<QSizeF> svgSize;
    double scale;
    LvImageType type;
    std::optional<Headers> headers;
    std::optional<QString> name;
    std::optional<QString> path;
    std::optional<QByteArray> imageBytes;
    std::function<void(const QByteArray &bytes)> bytesLoadCallback;

private:
    bool isSvg() const;
    QString dataText() const;
    QFuture<QByteArray> sourceBytes() const;
    QImage decode(const QByteArray &bytes) const;
    void keepBytes(const QByteArray &bytes);
};

inline size_t qHash(const LvImage &image, size_t seed = 0)
{
    return image.hash(seed);
}

// Turns an entity into a bitmap for off-screen rendering.
class LvImageExtension {
public:
    // The decoded picture, or a null image when it cannot be loaded.
    static QFuture<QImage> toUIImage(const std::shared_ptr<LvImage> &image);
};
