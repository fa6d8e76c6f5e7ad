/*
 * Lays out one centred row from its arguments, held in the middle by equal stretches at both ends
 * whether or not the delete button is built.
 */
#include "views/home/pdf/view/pdf_content_bottom_menu.h"

#include "app/utils/locale_text_util.h"
#include "views/home/pdf/view/pdf_content_button.h"
#include "views/home/pdf/view/pdf_content_scale_bar.h"

#include <QHBoxLayout>

PdfContentBottomMenu::PdfContentBottomMenu(const PdfContentBottomMenuArgs &args, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    if (args.showDelete) {
        delete_ = new PdfContentButton(LocaleTextUtil::text(QStringLiteral("generic_delete")),
                                        QStringLiteral("ic_delete.png"), false, args.onRemovePage, this);
        row->addWidget(delete_);
    }
    // Big goes before small here, while the argument struct declares small first; all share one
    // type, so a swap would still compile.
    scaleBar_ = new PdfContentScaleBar(args.scale, args.onImageBig, args.onImageSmall, args.onImageFit, this);
    row->addWidget(scaleBar_);
    row->addStretch(1);
}
