// An open PDF document whose pages come out as label-ready images: 5 times the page's size in points,
// on white. The PDF library reads the file only in a child process with a time and a memory limit: it can be
// told neither, and a file that passes every check of its structure can still keep it busy for hours or make
// it take gigabytes.
#pragma once

#include "bounded_child/bounded_child.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <optional>

class PdfPageRenderer {
public:
    static constexpr double kPageScale = 5;

    // Far more time than a fair label file takes to open or to draw a page; memory for the largest page the
    // renderer makes (PdfImageUtil::kMaxPagePixels, 400 MB) with as much again for the library's own work.
    static BoundedChild::Limits defaultLimits();

    explicit PdfPageRenderer(BoundedChild::Limits limits = defaultLimits());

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
    // For a caller that asks for the pages in order: each child then draws the page asked for and up to
    // `pages` - 1 after it (no more than kReadAheadBytes of them), kept until they are asked for, so the file
    // is read and the child started once for several pages. A batch the child could not finish is given up
    // for page by page again, so a page that fails still fails alone, with its own reason.
    void setReadAhead(int pages) { readAhead_ = std::max(1, pages); }
    static constexpr qint64 kReadAheadBytes = 48LL * 1024 * 1024;
    // A rendered page (transparent paper) laid onto white, as QPainter would draw it over a white page.
    static QImage onWhite(QImage rendered);
    QString error() const { return error_; }

private:
    // Why the child reading `what` was given up.
    QString givenUp(BoundedChild::End end, const QString &what, const QString &doing) const;

    // Draws `count` pages from `first` in one child into drawn_; false with error_ when not even the first
    // could be drawn.
    bool draw(int first, int count);

    BoundedChild::Limits limits_;
    QByteArray bytes_;
    int readAhead_ = 1;
    bool batchFailed_ = false;
    QMap<int, QImage> drawn_; // pages drawn ahead, as the library drew them
    QList<QSizeF> pointSizes_; // of every page, empty when nothing is open
    QString error_;
};
