// An open PDF document whose pages come out as label-ready images: 5 times the page's size in points,
// on white.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <QString>

#include <memory>
#include <optional>

class PdfPageRenderer {
public:
    static constexpr double kPageScale = 5;

    PdfPageRenderer();
    ~PdfPageRenderer();
    PdfPageRenderer(const PdfPageRenderer &) = delete;
    PdfPageRenderer &operator=(const PdfPageRenderer &) = delete;

    // False with error() telling why: not a PDF, damaged, or locked by a password.
    bool open(const QByteArray &bytes);
    void close();
    bool isOpen() const;
    int pageCount() const;
    // The pixel size page (1-based) renders at, unrounded, so a page of any size in points has one; empty
    // when there is no such page.
    QSizeF pageImageSize(int page) const;
    // Page (1-based) as PNG bytes; none with error() when nothing is open, the page does not exist, is
    // larger than PdfImageUtil::kMaxPagePixels, or does not render.
    std::optional<QByteArray> getPdfPageImage(int page);
    std::optional<QImage> renderPage(int page);
    // A rendered page (transparent paper) laid onto white, as QPainter would draw it over a white page.
    static QImage onWhite(QImage rendered);
    QString error() const { return error_; }

private:
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfDocument> document_;
    QString error_;
};
