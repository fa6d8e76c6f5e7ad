// The dialog that shows one PDF page with the content blocks the automatic split finds on it, and lets the
// user widen the pieces and choose whether the split applies to every page.
#pragma once

#include "views/image/edit/image_edit_bean.h"

#include <QWidget>

class ImageEditPdfAiMenuBar;
class ImageEditPdfAiUtil;
class ImageEditPdfAiView;

class ImageEditPdfAiPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{900, 580};

    explicit ImageEditPdfAiPage(const ImageEditBean &bean, QWidget *parent = nullptr);

    // Makes the page the dialog registry's "ImageEditPdfAi" dialog, which answers a PdfImageAiSplitArg of the
    // chosen spacings and choice (no image bytes) on Finish.
    static void installPage();

    ImageEditPdfAiUtil *util() const { return util_; }
    ImageEditPdfAiMenuBar *menuBar() const { return menuBar_; }
    // None while no image is loaded.
    ImageEditPdfAiView *view() const { return view_; }

private:
    void rebuild();

    ImageEditPdfAiUtil *util_;
    ImageEditPdfAiMenuBar *menuBar_ = nullptr;
    ImageEditPdfAiView *view_ = nullptr;
};
