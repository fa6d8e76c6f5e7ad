/*
 * Builds dialogs and pop-ups, wraps them in a BNDialogCard and hands them to an OverlayManager,
 * which returns a future for the result. Closing passes a QVariant back through that future, and
 * each typed opener turns it into an optional by checking the exact type held. A dialog closed
 * without a result therefore gives an empty optional, not a default value. Centred dialogs and
 * plain dismissals go through the shared overlay instance, while attached pop-ups can also use one
 * passed in.
 */
#include "design/bn_dialog_helper.h"

#include "design/bn_alert_dialog.h"
#include "design/bn_alert_message_widget.h"
#include "design/bn_dialog_card.h"
#include "design/bn_dialog_text_field.h"
#include "design/bn_single_picker_dialog.h"
#include "design/bn_single_picker_widget.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"

#include <QTimer>

QFuture<QVariant> BNDialogHelper::showCenterDialog(QWidget *view, bool clickMaskDismiss, const QString &tag)
{
    return showCommonDialog([view] { return new BNDialogCard(view, kCenterRadius, kCenterBlur, 0); }, clickMaskDismiss,
                            tag);
}

QFuture<QVariant> BNDialogHelper::showCommonDialog(const std::function<QWidget *()> &builder, bool clickMaskDismiss,
                                                   const QString &tag)
{
    // The builder runs at once, before the overlay is asked to show anything, so the widget is
    // built even if the future is never read.
    return OverlayManager::instance().showDialog(builder(), clickMaskDismiss, tag);
}

QFuture<QVariant> BNDialogHelper::showAttach(Qt::Alignment alignment, QWidget *view, QWidget *target,
                                             std::function<void()> onDismiss, const QString &tag, bool usePenetrate)
{
    return showAttach(OverlayManager::instance(), alignment, view, target, std::move(onDismiss), tag, usePenetrate);
}

QFuture<QVariant> BNDialogHelper::showAttach(OverlayManager &overlays, Qt::Alignment alignment, QWidget *view,
                                             QWidget *target, std::function<void()> onDismiss, const QString &tag,
                                             bool usePenetrate)
{
    OverlayManager::AttachOptions options;
    options.alignment = alignment;
    options.tag = tag;
    options.penetrate = usePenetrate;
    options.onDismiss = std::move(onDismiss);
    // The card, not the bare view, is what gets attached. Its shadow margin of ceil(2 + 1) = 3
    // makes it 3 pixels larger than the view on each side.
    auto *card = new BNDialogCard(view, kAttachRadius, kAttachBlur, kAttachSpread);
    return overlays.showAttached(card, target, options);
}

bool BNDialogHelper::dismiss(const QVariant &result, const QString &tag)
{
    return OverlayManager::instance().dismiss(result, tag);
}

bool BNDialogHelper::dismissFrom(const QWidget *context, const QVariant &result)
{
    auto &overlays = OverlayManager::instance();
    // Returns as soon as the dialog around context has been closed. Going on to the plain dismiss
    // would close a second one.
    if (overlays.dismissContaining(context, result))
        return true;
    return overlays.dismiss(result);
}

QFuture<std::optional<BNDialogButtonType>> BNDialogHelper::asButtonType(QFuture<QVariant> future)
{
    return future.then([](const QVariant &value) {
        // The type is compared exactly because value() on an empty variant gives the enum's zero
        // value, which is positive. Without the check, a dialog closed with no result would read
        // as confirmed.
        return value.metaType() == QMetaType::fromType<BNDialogButtonType>()
                   ? std::optional<BNDialogButtonType>(value.value<BNDialogButtonType>())
                   : std::optional<BNDialogButtonType>();
    });
}

QFuture<std::optional<BNDialogButtonType>>
BNDialogHelper::showMessageAlertDialog(const QString &message, const QString &positiveText, BNMessageAlertOptions options)
{
    BNAlertOptions card;
    card.hideNegative = options.hideNegative;
    card.positiveText = positiveText;
    card.warning = options.warning;
    auto *dialog = new BNAlertDialog(new BNAlertMessageWidget(message), options.negativeText, {}, options.title, card);
    return asButtonType(showCenterDialog(dialog));
}

QFuture<std::optional<BNDialogButtonType>>
BNDialogHelper::showMessageAlertThreeDialog(const QString &message, const QString &negativeText,
                                            const QString &positiveText, const QString &positiveText2,
                                            BNThreeAlertOptions options)
{
    BNAlertOptions card;
    card.hidePositive2 = false;
    card.positiveText = positiveText;
    card.positiveText2 = positiveText2;
    card.negativePadding = options.negativePadding;
    card.positivePadding = options.positivePadding;
    card.positivePadding2 = options.positivePadding2;
    card.textMaxLines = options.textMaxLines;
    card.wrapLocale = options.wrapLocale;
    // At least as wide as the plain alert, wider when the labels ask for it.
    card.constraints = {BNAlertDialog::kWidth, QWIDGETSIZE_MAX, 0, BNAlertDialog::kMaxHeight};
    auto *shown = new BNAlertMessageWidget(message);
    // Runs before the alert is built around the label, so text set by the callback is in place
    // when the dialog is first shown.
    if (options.onMessage)
        options.onMessage(shown);
    auto *dialog = new BNAlertDialog(shown, negativeText, {}, options.title, card);
    return asButtonType(showCenterDialog(dialog));
}

QFuture<std::optional<QString>> BNDialogHelper::showInputAlertDialog(const QString &hint, const QString &negativeText,
                                                                    const QString &positiveText,
                                                                    const QString &initialText, const QString &title,
                                                                    BNInputAlertOptions options)
{
    // A given controller stays the caller's; without one the field makes its own.
    auto *field = new BNDialogTextField({hint, options.textController, options.maxLength, {}, {}});
    BNTextController *controller = field->field()->controller();
    // Replaces whatever text a caller's controller already held, also when initialText is empty.
    controller->setText(initialText);

    // The click handler may outlive the controller, which can belong to the caller. A destroyed
    // controller then reads as empty text instead of leaving a dangling pointer.
    QPointer<BNTextController> text(controller);
    const bool dismissAfterClick = options.dismissAfterClick;
    BNAlertOptions card;
    // The alert must not close by itself on a click, since the handler below has to keep it open
    // when the input is empty. The caller's own dismissAfterClick is applied inside that handler.
    card.dismissAfterClick = false;
    card.positiveText = positiveText;
    // Empty text shows the hint as a toast and ends there. Otherwise "abc" becomes the dialog's
    // result when dismissAfterClick is set, and onPositive is not called. When it is not set,
    // onPositive runs instead and closing is left to it.
    card.onPositive = [text, hint, dismissAfterClick, onPositive = options.onPositive](QWidget *context) {
        const QString value = text ? text->text() : QString();
        if (value.isEmpty()) {
            OverlayManager::instance().showToast(hint);
            return;
        }
        if (dismissAfterClick)
            dismissFrom(context, value);
        else if (onPositive)
            onPositive(context);
    };
    auto *dialog = new BNAlertDialog(
        field, negativeText, [](QWidget *context) { dismissFrom(context); }, title, card);
    return showCenterDialog(dialog, true, options.tag).then([](const QVariant &value) {
        // The negative button dismisses without a result, which arrives here as a variant that is
        // no string and so becomes an empty optional.
        return value.typeId() == QMetaType::QString ? std::optional<QString>(value.toString()) : std::optional<QString>();
    });
}

QFuture<std::optional<int>> BNDialogHelper::showSinglePickerIndex(const QStringList &labels, BNPickerOptions options)
{
    QFuture<QVariant> shown;
    // The target decides the form. The centred dialog uses title, hint and button texts, while the
    // attached list uses maxWidth and maxHeight; labels and selectedIndex serve both.
    if (!options.targetContext) {
        auto *dialog = new BNSinglePickerDialog(labels, options.title, options.hint, options.selectedIndex,
                                                options.positiveText, options.negativeText);
        shown = showCenterDialog(dialog);
    } else {
        // The list is as wide as its target unless told otherwise.
        const int width = options.maxWidth.value_or(options.targetContext->width());
        auto *list = new BNSinglePickerWidget(labels, options.selectedIndex, width, options.maxHeight,
                                              [](int index) { dismissSinglePickerDialog(index); });
        shown = showAttach({}, list, options.targetContext);
    }
    return shown.then([](const QVariant &value) {
        // toInt() on an empty variant gives 0, which would look like a choice of the first label,
        // so only a variant that really holds an int counts. Results passed to
        // dismissSinglePickerDialog must therefore be int.
        return value.typeId() == QMetaType::Int ? std::optional<int>(value.toInt()) : std::optional<int>();
    });
}

bool BNDialogHelper::dismissSinglePickerDialog(const QVariant &result)
{
    // Passes no tag and no context, so the list's callback needs no pointer to its own pop-up.
    return dismiss(result);
}
