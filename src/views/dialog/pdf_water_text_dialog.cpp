/*
 * Wraps a text field in an alert and hands the typed text back through BNDialogHelper::dismiss.
 * The field's submit callback and the alert's positive button both lead to submit(), so the check
 * for an empty text sits in one place.
 */
#include "views/dialog/pdf_water_text_dialog.h"

#include "design/bn_alert_dialog.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_text_field.h"
#include "design/bn_text_controller.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"

#include <QVBoxLayout>

PdfWaterTextDialog::PdfWaterTextDialog(OverlayManager &overlays, QWidget *parent)
    : QWidget(parent), overlays_(overlays), text_(new BNTextController(this))
{
    const QString hint = DesignTranslation::tr(QStringLiteral("hint_rename"));
    field_ = new BNDialogTextField({hint, text_, kMaxLength, [this](const QString &) { update(); },
                                     [this](const QString &) { submit(); }});
    BNAlertOptions options;
    // Closing is left to submit(), because an empty text has to keep the dialog open.
    options.dismissAfterClick = false;
    options.onPositive = [this](QWidget *) { submit(); };
    alert_ = new BNAlertDialog(
        field_, DesignTranslation::tr(DesignTranslation::kCancel), [](QWidget *) { BNDialogHelper::dismiss(); },
        DesignTranslation::tr(QStringLiteral("dialog_pdf_watermark_name")), options);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(alert_);
}

void PdfWaterTextDialog::submit()
{
    const QString text = text_->text();
    // Only a text of length zero is refused; nothing is trimmed, so a single space is passed on.
    if (text.isEmpty()) {
        overlays_.showToast(DesignTranslation::tr(QStringLiteral("hint_rename")));
        return;
    }
    BNDialogHelper::dismiss(text);
}
