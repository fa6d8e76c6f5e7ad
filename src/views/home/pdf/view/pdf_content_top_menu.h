// The PDF page's tool row above the page: white-border crop (selected while it is on), crop and grid split,
// and the automatic split; the mouse wheel scrolls the row sideways.
#pragma once

#include <QWidget>

#include <functional>

class PdfContentButton;
class PdfHorizontalScroll;
class PdfScrollController;

struct PdfContentTopMenuArgs {
    bool paperAi = false;
    std::function<void()> onPaperAI;
    std::function<void()> onPaperCropSplit;
    std::function<void()> onPaperAiSplit;
};

class PdfContentTopMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kSpacing = 10;

    PdfContentTopMenu(const PdfContentTopMenuArgs &args, PdfScrollController *scroll, QWidget *parent = nullptr);

    QList<PdfContentButton *> buttons() const { return buttons_; }
    PdfHorizontalScroll *scrollArea() const { return scroll_; }

private:
    QList<PdfContentButton *> buttons_;
    PdfHorizontalScroll *scroll_;
};
