// The picture sheet of `tagwell-dev gallery`, and the hook through which each area adds its pictures.
#pragma once

#include "app/bean/classification_bean.h"
#include "design/bn_text_fit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <functional>

#include <memory>
#include <vector>

namespace gallery_dev {

// The language the pictures are drawn in: "en_US" unless `--locale` chose another.
QString galleryLocale();
// The captions of that language (the application's and the editor's tables), which must read whole.
QSet<QString> fixedTexts();

class Gallery {
public:
    static constexpr int kMargin = 16;
    static constexpr QRgb kBackdrop = 0xFFE9EBEF;

    Gallery(QDir dir, QTextStream &out) : dir_(std::move(dir)), out_(out) {}

    // Checks every picture's texts for fit after drawing it, and tells each cut text on err.
    void checkTextFit(QTextStream &err) { fitErr_ = &err; }
    // Cuts not mended yet, each as "picture: text": told apart from new ones, which alone fail the check.
    void knownCuts(QSet<QString> cuts) { knownCuts_ = std::move(cuts); }
    // Draws only the pictures whose names start with one of the prefixes (all when none).
    void onlyPictures(QStringList prefixes) { only_ = std::move(prefixes); }

    // Lays the widget out at its preferred size (or the given one) and saves it on a light backdrop, or on
    // another one (dialogs stand on the overlay's dimming mask).
    bool save(const QString &name, QWidget *widget, QSize size = {}, QRgb backdrop = kBackdrop)
    {
        std::unique_ptr<QWidget> owner(widget);
        if (!only_.isEmpty() && std::none_of(only_.begin(), only_.end(), [&](const QString &prefix) {
                return name.startsWith(prefix);
            }))
            return true;
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->show();
        if (size.isValid())
            widget->resize(size);
        else
            widget->adjustSize();
        QApplication::processEvents();
        QImage image(widget->size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32);
        image.fill(QColor::fromRgba(backdrop));
        QPainter painter(&image);
        widget->render(&painter, QPoint(kMargin, kMargin), QRegion(), QWidget::DrawChildren);
        painter.end();
        if (fitErr_)
            checkFit(name, widget);
        const QString path = dir_.filePath(name + QStringLiteral(".png"));
        if (!image.save(path)) {
            failed_ = true;
            return false;
        }
        out_ << path << '\n';
        ++count_;
        return true;
    }
    bool failed() const { return failed_; }
    int count() const { return count_; }
    int fitScreens() const { return fitScreens_; }
    int fitTexts() const { return fitTexts_; }
    int fitProblems() const { return fitProblems_; }
    int fitKnown() const { return fitKnown_; }
    // Known cuts that no longer cut: their picture was drawn without that cut, or (being one --only asked
    // for, or any without --only) was not drawn at all. A stale line would hide the same cut coming back.
    QStringList staleKnownCuts() const
    {
        QStringList stale;
        for (const QString &line : knownCuts_) {
            const QString picture = line.section(QStringLiteral(": "), 0, 0);
            const bool asked = only_.isEmpty() || std::any_of(only_.begin(), only_.end(), [&](const QString &prefix) {
                                   return picture.startsWith(prefix);
                               });
            if (asked && !foundKnown_.contains(line))
                stale << line;
        }
        stale.sort();
        return stale;
    }

private:
    void checkFit(const QString &name, QWidget *widget)
    {
        BNTextFit::setFixedTexts(fixedTexts());
        const BNTextFitReport report = BNTextFit::check(widget);
        ++fitScreens_;
        fitTexts_ += report.texts;
        for (const BNTextFitProblem &problem : report.problems) {
            const QString line = name + QStringLiteral(": ") + problem.text;
            const bool known = knownCuts_.contains(line);
            if (known)
                foundKnown_.insert(line);
            ++(known ? fitKnown_ : fitProblems_);
            *fitErr_ << (known ? "known: " : "") << name << ": " << problem.widget << ": \"" << problem.text
                     << "\" needs " << problem.needed << " px, has " << problem.room << " px\n";
        }
    }

    QDir dir_;
    QTextStream &out_;
    bool failed_ = false;
    int count_ = 0;
    QTextStream *fitErr_ = nullptr;
    QStringList only_;
    int fitScreens_ = 0;
    int fitTexts_ = 0;
    int fitProblems_ = 0;
    int fitKnown_ = 0;
    QSet<QString> knownCuts_;
    QSet<QString> foundKnown_;
};


// The backdrop seen through the dimming mask that modal dialogs stand on.
QRgb maskedBackdrop();
// A sample label's cover as PNG bytes: the text in `ink` over a row of bars on a white label.
QByteArray labelCover(const QString &text, QColor ink, QSize size);
// The view on the kit's white dialog card.
QWidget *inCard(QWidget *view);
// The kit's sample texts the pictures are drawn with.
void installSampleTexts();
// The application's folders under a scratch folder of this run, unless a picture set placed them already.
void useScratchFolders();
// A sample category of the template catalogue with its sub-categories.
ClassificationBean sampleClassification(const QString &id, const QString &name,
                                        const QList<ClassificationBean> &children = {});

// Runs the event loop while `busy` holds (a list's first load, say), ten seconds at most.
inline void waitWhile(const std::function<bool()> &busy)
{
    QElapsedTimer timer;
    timer.start();
    QApplication::processEvents();
    while (busy() && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

// Picture sets of other areas, run after the kit's own in registration order.
using GalleryPictures = void (*)(Gallery &);
inline std::vector<GalleryPictures> &galleryPictureSets()
{
    static std::vector<GalleryPictures> sets;
    return sets;
}
inline bool addGalleryPictures(GalleryPictures set)
{
    galleryPictureSets().push_back(set);
    return true;
}

} // namespace gallery_dev

#define TAGWELL_GALLERY_CONCAT_INNER(a, b) a##b
#define TAGWELL_GALLERY_CONCAT(a, b) TAGWELL_GALLERY_CONCAT_INNER(a, b)
// Adds a set of pictures to `tagwell-dev gallery`; the function takes a gallery_dev::Gallery &.
#define TAGWELL_GALLERY_PICTURES(fn)                                                                   \
    static const bool TAGWELL_GALLERY_CONCAT(tagwellGalleryPictures_, __COUNTER__) =                    \
        gallery_dev::addGalleryPictures(fn)
