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

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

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
    // For a caller that asks for the pages in order: `programs` programs then each draw one of the next pages
    // while the caller works on this one (none: pages are drawn when asked for).
    void setPagesAhead(int programs) { programsAhead_ = std::max(0, programs); }
    // A rendered page (transparent paper) laid onto white, as QPainter would draw it over a white page.
    static QImage onWhite(QImage rendered);
    QString error() const { return error_; }
    // Whether `error`, of open(), says the file is locked by a password: the one refusal its user can do
    // something about.
    static bool passwordRefusal(const QString &error);

private:
    using Reader = std::unique_ptr<BoundedProcess>;
    struct Asked {
        int page;
        Reader reader;
    };

    // Why the program reading `what` was given up.
    QString givenUp(BoundedChild::End end, const QString &what, const QString &doing) const;
    bool tooLarge(int page) const;
    // Starts a program that reads bytes; its pages' sizes into `sizes`. None with `why` when it could not.
    Reader startReading(const QByteArray &bytes, QList<QSizeF> &sizes, QString &why) const;
    // A program with the open file read and nothing asked of it; none with `why` when none could be started.
    Reader idleReader(QString &why);
    bool ask(BoundedProcess &reader, int page) const;
    // Page as reader drew it; none with error_, and the reader is gone when it is no longer in step.
    std::optional<QImage> answer(Reader &reader, int page);
    // Has idle or new programs draw the pages after `page` until programsAhead_ of them are being drawn.
    void askAhead(int page);

    BoundedChild::Limits limits_;
    QByteArray bytes_;
    int programsAhead_ = 0;
    std::vector<Reader> idle_;
    std::deque<Asked> asked_; // in the order of their pages
    QList<QSizeF> pointSizes_; // of every page, empty when nothing is open
    QString error_;
};
