// The PDF print preview's controller: pages through the labels cut from a PDF, makes each label's
// bitmap the first time it is shown, and prints all labels, the current one or a span. The labels are the
// preview's own copies, so what it stores in them does not reach the PDF page.
#pragma once

#include "app/bean/home_pdf_setting_bean.h"
#include "print/home_pdf_bean.h"
#include "views/preview/preview_util.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QHash>

#include <functional>
#include <optional>

class PreviewPdfUtil : public PreviewPagedUtil {
    Q_OBJECT
public:
    static constexpr double previewThreshold = 150;
    static constexpr qint64 originImageEffect = 2;

    HomePdfBean file;
    HomePdfSettingBean settings;
    QList<HomePdfDetailBean> labels;
    // Makes a label's final bitmap with the settings, on a worker; the image pipeline's unless a test
    // counts the calls.
    using BitmapMaker = std::function<std::optional<QByteArray>(HomePdfDetailBean &label, const HomePdfSettingBean &settings)>;
    BitmapMaker makeBitmap;

    explicit PreviewPdfUtil(CurrentPrinter &printer);

    // Takes the hand-over's file, settings and labels, and sets the span to all of them.
    void take(const HomePdfPreviewBean &preview);
    // Reads the printer, makes the current label's images, then rebuilds.
    void loadData();
    // Makes what the current label still lacks on a worker, behind the loading overlay, so the overlay
    // paints and the window answers meanwhile; ends once the label holds its images and the screen
    // rebuilt. A label already being made is not started again: its future is given.
    QFuture<void> needEditPage();
    // The bitmap and the view through the threshold at 150, for the original-image effect.
    static void needEditPage2(HomePdfDetailBean &label, const HomePdfSettingBean &settings, const BitmapMaker &make);
    // What the image area shows for the current label; none while it is not made yet.
    std::optional<QByteArray> shownImage() const;
    int count() const override { return int(labels.size()); }
    void onSend() override;

protected:
    QSizeF labelSize() const override;
    void showPage() override;

private:
    // Labels (0-based) whose images a worker is making, with the end of each.
    QHash<int, QFuture<void>> making_;
};
