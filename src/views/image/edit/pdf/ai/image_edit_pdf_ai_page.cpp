/*
 * Joins the controller, the tool row and the page view into one dialog. Clicks in the row call the
 * controller, which changes its state and calls rebuild, and rebuild copies that state back into
 * the row and repaints the view. The dialog closes through the controller's onFinish or the
 * frame's close callback.
 */
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_page.h"

#include "design/design_translation.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_edit_page.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_menu_bar.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_util.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_view.h"

#include <QVBoxLayout>

ImageEditPdfAiPage::ImageEditPdfAiPage(const ImageEditBean &bean, QWidget *parent)
    : QWidget(parent)
    , util_(new ImageEditPdfAiUtil(this))
{
    // No answer becomes an invalid QVariant, which the receiver can tell apart from a real one.
    util_->onFinish = [](const std::optional<PdfImageAiSplitArg> &answer) {
        dismissImageEditPdfAiDialog(answer ? QVariant::fromValue(*answer) : QVariant());
    };

    // The callbacks are matched to the Actions fields by position, so their order must follow that
    // struct.
    menuBar_ = new ImageEditPdfAiMenuBar({[this] { util_->resetZoom(); },
                                          [this](QWidget *anchor) { util_->onSpaceX(anchor); },
                                          [this](QWidget *anchor) { util_->onSpaceY(anchor); },
                                          [this] { util_->onUseAll(); }, [this] { util_->onSend(); }});
    QVBoxLayout *column = ImageEditPage::buildFrame(this, kSize, DesignTranslation::tr("generic_ai_split"),
                                                    [] { dismissImageEditPdfAiDialog(); }, menuBar_);
    if (!bean.data.isEmpty()) {
        view_ = new ImageEditPdfAiView(util_, bean.data);
        column->addWidget(view_, 1);
    } else {
        column->addStretch(1);
    }

    // Set only now because rebuild uses menuBar_ unchecked; the direct call below then fills in
    // the starting values.
    util_->rebuild = [this] { rebuild(); };
    rebuild();
    // Once the registry has the dialog up, so the loading overlay stands over it rather than under it.
    QMetaObject::invokeMethod(this, [this, bean] { util_->loadConfig(bean); }, Qt::QueuedConnection);
}

void ImageEditPdfAiPage::rebuild()
{
    menuBar_->setValues(ImageEditPdfAiUtil::spaceText(util_->spaceX), ImageEditPdfAiUtil::spaceText(util_->spaceY),
                        util_->useAll);
    if (view_)
        view_->update();
}

void ImageEditPdfAiPage::installPage()
{
    dialogPages().imageEditPdfAi = [](const QVariant &record) -> QWidget * {
        return new ImageEditPdfAiPage(record.value<ImageEditBean>());
    };
}
