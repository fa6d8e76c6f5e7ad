// The label pictures printing, saving and publishing need, rendered one after another in one call.
#pragma once

#include "print/template_crop_bean.h"
#include "label_document/entity/label_template_storage.h"

#include <QFuture>
#include <QImage>
#include <QStringList>
#include <QSizeF>

#include <optional>
#include <stdexcept>

class NewTemplateImage {
public:
    // Why a picture could not be rendered.
    class RenderError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // An element of the label did not draw (the rasteriser's failure lines, "<key>: <reason>"): its error badge
    // stands in its place, which a print never passes off as content, so the print fails, naming it.
    class ElementNotDrawn : public RenderError {
    public:
        explicit ElementNotDrawn(const QStringList &failures);
        // The key of the first element that did not draw.
        const QString &element() const { return element_; }

    private:
        QString element_;
    };
    // The picture of a drawing that printing may use: throws ElementNotDrawn when an element did not draw, and
    // RenderError (with `what` when nothing more is known) when there is no picture.
    static QImage printable(const QImage &image, const QStringList &failures, const char *what);

    // The print image and layers before encoding: the printer needs pixels, not files.
    struct Bitmaps {
        std::optional<QImage> printImage;
        std::optional<QImage> red;
        std::optional<QImage> black;
    };

    // Renders, in this order and only when asked: the print image (needPrint), the red layer (red), the
    // black layer (black), at pixelsPerMm; with a serial index every node is numbered by it first. Fails
    // with the reason when the document cannot be read or a picture cannot be rendered, so a caller never
    // prints a page with a layer missing.
    static QFuture<TemplateCropBean> printImage(LabelDocumentInput document, bool black, bool red, double pixelsPerMm,
                                                bool needPrint = true, std::optional<int> serialIndex = std::nullopt);
    static QFuture<Bitmaps> printBitmaps(LabelDocumentInput document, bool black, bool red, double pixelsPerMm,
                                         bool needPrint = true, std::optional<int> serialIndex = std::nullopt);

    // A label's cover and, with needPrint, its print image, at the resolution and corner radius its size
    // in millimetres calls for. Fails like printImage.
    static QFuture<TemplateCropBean> templateImage(QByteArray json, QSizeF sizeMm, bool needPrint = true);
};
