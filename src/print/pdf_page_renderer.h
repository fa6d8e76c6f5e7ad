// An open PDF document whose pages come out as label-ready images: 5 times the page's size in points,
// on white. The PDF library reads the file only in a program of ours (tagwell-pdf-pages, beside this one)
// that draws the pages one after another, each with a time and a memory limit: the library can be told
// neither, and a file that passes every check of its structure can still keep it busy for hours or make it
// take gigabytes. A page that passes a limit or crashes the program fails alone; another program, started
// for the next page, reads the file again.
#pragma once

#include "bounded_child/bounded_child.h"
#include "bounded_child/bounded_process.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class PdfPageRenderer {
public:
    static constexpr double kPageScale = 5;

    // Far more time than a fair label file takes to open or to draw a page; memory for the largest page the
    // renderer makes (PdfImageUtil::kMaxPagePixels, 400 MB) with as much again for the library's own work.
    static BoundedChild::Limits defaultLimits();

    explicit PdfPageRenderer(BoundedChild::Limits limits = defaultLimits());
    // A copy reads the same file in a program of its own, started when it first draws a page.
    PdfPageRenderer(const PdfPageRenderer &other);
    PdfPageRenderer &operator=(const PdfPageRenderer &other);
    PdfPageRenderer(PdfPageRenderer &&) = default;
    PdfPageRenderer &operator=(PdfPageRenderer &&) = default;
    ~PdfPageRenderer();

    // False with error() telling why: not a PDF, damaged, locked by a password, or beyond the limits.
    bool open(const QByteArray &bytes);
    void close();
    bool isOpen() const;
    int pageCount() const;
    // The pixel size page (1-based) renders at, unrounded, so a page of any size in points has one; empty
    // when there is no such page.
    QSizeF pageImageSize(int page) const;
    // Page (1-based) as PNG bytes; none with error() when nothing is open, the page does not exist, is
    // larger than PdfImageUtil::kMaxPagePixels, or does not render within the limits.
    std::optional<QByteArray> getPdfPageImage(int page);
    std::optional<QImage> renderPage(int page);
    // For a caller that asks for the pages in order: the program then draws the next page while the caller
    // works on this one.
    void setPagesInOrder(bool inOrder) { inOrder_ = inOrder; }
    // A rendered page (transparent paper) laid onto white, as QPainter would draw it over a white page.
    static QImage onWhite(QImage rendered);
    QString error() const { return error_; }

private:
    // Why the program reading `what` was given up.
    QString givenUp(BoundedChild::End end, const QString &what, const QString &doing) const;
    bool tooLarge(int page) const;
    // Starts a program that reads bytes; its pages' sizes into `sizes`. None with error_ when it could not.
    std::unique_ptr<BoundedProcess> startReading(const QByteArray &bytes, QList<QSizeF> &sizes);
    // Asks the program for page; false (the program given up) when it no longer listens.
    bool ask(int page);
    // Page as the program drew it; none with error_.
    std::optional<QImage> answer(int page);

    BoundedChild::Limits limits_;
    QByteArray bytes_;
    bool inOrder_ = false;
    std::unique_ptr<BoundedProcess> reader_;
    int asked_ = 0; // the page the program is drawing ahead, 0 when none
    QList<QSizeF> pointSizes_; // of every page, empty when nothing is open
    QString error_;
};
