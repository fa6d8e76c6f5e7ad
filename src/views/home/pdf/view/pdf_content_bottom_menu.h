// The PDF page's row under the page: delete the current page (only while there is more than one) and the
// zoom bar.
#pragma once

#include <QWidget>

#include <functional>

class PdfContentButton;
class FillContentScaleBar;

struct PdfContentBottomMenuArgs {
    bool showDelete = false;
    double scale = 1;
    std::function<void()> onRemovePage;
    std::function<void()> onImageSmall;
    std::function<void()> onImageBig;
    std::function<void()> onImageFit;
};

class PdfContentBottomMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    explicit PdfContentBottomMenu(const PdfContentBottomMenuArgs &args, QWidget *parent = nullptr);

    // Null when the page cannot be deleted.
    PdfContentButton *deleteButton() const { return delete_; }
    FillContentScaleBar *scaleBar() const { return scaleBar_; }

private:
    PdfContentButton *delete_ = nullptr;
    FillContentScaleBar *scaleBar_;
};
