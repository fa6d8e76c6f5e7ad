/*
 * Builds alert dialogs on a common base frame and reports through a future which button closed
 * them. general makes the frame and shows it through the overlay manager; a button's handler calls
 * close, which dismisses the frame with the button wrapped in a QVariant, and the future's
 * continuation unwraps it. confirmDelete is general with preset options.
 */
#include "vevuzevido/views/widgets/label_alert_dialog.h"

#include "design/bn_palette.h"
#include "design/overlay_manager.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/widgets/label_dialog_base_widget.h"
#include "vevuzevido/views/widgets/mivora_theme_data.h"

#include <QLabel>
#include <QPointer>

void LabelAlertDialog::close(QWidget *frame, Result button)
{
    // No button travels as an invalid QVariant, which general turns back into an empty Result.
    OverlayManager::instance().dismissContaining(frame, button ? QVariant::fromValue(*button) : QVariant());
}

LabelDialogBaseWidget *LabelAlertDialog::frame(QWidget *context, const QString &message, LabelAlertOptions options)
{
    const MivoraTheme &theme = MivoraThemeData::resolve(context, options.theme);

    auto *text = new QLabel(message);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setContentsMargins(32, 32, 32, 24);
    text->setFont(MivoraTheme::textStyle(QColor::fromRgba(0xFF333333), 14).font());
    BNPalette::setTextColor(text, QColor::fromRgba(0xFF333333));

    // The frame is made below; the buttons reach it through this pointer.
    auto self = std::make_shared<QPointer<QWidget>>();
    LabelDialogOptions dialog;
    dialog.theme = &theme;
    dialog.title = options.title.value_or(osTr(QStringLiteral("general_tip")));
    dialog.content = text;
    dialog.width = kWidth;
    dialog.bottomPadding = QMargins(32, 0, 32, 24);
    dialog.confirmText = options.confirmText;
    dialog.confirmBgColor = options.confirmBgColor;
    dialog.showCancelBtn = options.showCancelBtn;
    // A caller's onConfirm replaces the default closing, so it is given the frame and has to close
    // it itself, as the one in confirmDelete does.
    if (options.onConfirm)
        dialog.onConfirm = [self, onConfirm = options.onConfirm] { onConfirm(*self); };
    else
        dialog.onConfirm = [self] { close(*self, LabelAlertDialogButton::confirm); };
    dialog.onCancel = [self] { close(*self, LabelAlertDialogButton::cancel); };
    dialog.onClose = dialog.onCancel;
    // The handlers share self and read it only when called, so filling it after the construction
    // is early enough. As a QPointer it turns null once the frame is destroyed.
    auto *view = new LabelDialogBaseWidget(std::move(dialog));
    *self = view;
    return view;
}

QFuture<LabelAlertDialog::Result> LabelAlertDialog::general(QWidget *context, const QString &message,
                                                            LabelAlertOptions options)
{
    QWidget *view = frame(context, message, std::move(options));
    return OverlayManager::instance().showDialog(view).then([](const QVariant &value) {
        // The type must match exactly; a dismissal that carries anything else counts as no button.
        return value.metaType() == QMetaType::fromType<LabelAlertDialogButton>()
                   ? Result(value.value<LabelAlertDialogButton>())
                   : Result();
    });
}

QFuture<LabelAlertDialog::Result> LabelAlertDialog::confirmDelete(QWidget *context, const QString &message)
{
    LabelAlertOptions options;
    options.theme = &MivoraTheme::instance();
    options.confirmText = osTr(QStringLiteral("tbar_delete"));
    options.confirmBgColor = QColor::fromRgba(kDeleteColor);
    options.onConfirm = [](QWidget *frame) { close(frame, LabelAlertDialogButton::remove); };
    return general(context, message, std::move(options));
}
