/*
 * Builds the tool buttons from a small table, in the table's order, and puts them as one row into
 * a sideways scroll area. The scroll controller comes from the caller and is passed straight to
 * that area.
 */
#include "views/home/pdf/view/pdf_content_top_menu.h"

#include "app/utils/locale_text_util.h"
#include "views/home/pdf/view/pdf_content_button.h"
#include "views/home/pdf/view/pdf_horizontal_scroll.h"

#include <QHBoxLayout>

PdfContentTopMenu::PdfContentTopMenu(const PdfContentTopMenuArgs &args, PdfScrollController *scroll, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new PdfHorizontalScroll(scroll, this);
    outer->addWidget(scroll_);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    // Centres the buttons by a top margin alone: (40 - 32) / 2 leaves 4 above.
    layout->setContentsMargins(0, (kHeight - PdfContentButton::kHeight) / 2, 0, 0);
    layout->setSpacing(kSpacing);
    // Only the first tool can show as selected; the other two are plain actions.
    const struct {
        const char *text;
        const char *icon;
        bool selected;
        std::function<void()> onTap;
    } tools[] = {
        {"generic_crop_one", "ic_crop.png", args.paperAi, args.onPaperAI},
        {"generic_crop_split", "ic_crop_split.png", false, args.onPaperCropSplit},
        {"generic_ai_split", "ic_crop_ai.png", false, args.onPaperAiSplit},
    };
    for (const auto &tool : tools) {
        auto *button = new PdfContentButton(LocaleTextUtil::text(QString::fromLatin1(tool.text)),
                                            QString::fromLatin1(tool.icon), tool.selected, tool.onTap, row);
        buttons_ << button;
        layout->addWidget(button);
    }
    // The row has no layout parent to size it, so it takes its natural size before being handed
    // over.
    row->adjustSize();
    scroll_->setRow(row);
}
