/*
 * Asks for one variable name in a dialog and hands it back as a future. The constructor builds the
 * hint, the field and the framed buttons; confirming checks the text against the controller's
 * variables. A free name closes the dialog and travels as its result to show(), which unpacks it.
 * A name in use opens a question instead, and accepting it puts the proposed name in the field for
 * another confirmation.
 */
#include "vevuzevido/views/variable/label_variable_sing_settings.h"

#include "design/bn_palette.h"
#include "design/overlay_manager.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_utils.h"
#include "vevuzevido/views/variable/label_variable_settings.h"
#include "vevuzevido/views/widgets/label_alert_dialog.h"
#include "vevuzevido/views/widgets/label_dialog_base_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QFuture<std::optional<QString>> LabelVariableSingSettings::show(QWidget *, MivoraController &controller)
{
    // The dialog's result is a QVariant, and it counts as a name if it holds a QString; a result
    // of another type, or an invalid one, becomes none.
    return OverlayManager::instance()
        .showDialog(new LabelVariableSingSettings(controller))
        .then([](const QVariant &value) {
            return value.metaType() == QMetaType::fromType<QString>() ? std::optional<QString>(value.toString())
                                                                      : std::nullopt;
        });
}

LabelVariableSingSettings::LabelVariableSingSettings(MivoraController &controller, QWidget *parent)
    : QWidget(parent), controller_(&controller)
{
    const MivoraTheme &theme = MivoraTheme::instance();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(12);

    auto *tip = new QLabel(osTr(QStringLiteral("sing_var_setting_hint")));
    tip->setWordWrap(true);
    tip->setFont(MivoraTheme::textStyle(theme.titleColor, 12).font());
    BNPalette::setTextColor(tip, theme.titleColor);
    column->addWidget(tip);

    field_ = new QLineEdit(body);
    field_->setPlaceholderText(osTr(QStringLiteral("var_enter_hint")));
    field_->setFixedHeight(32);
    field_->setFont(MivoraTheme::textStyle(theme.textColor, 12).font());
    field_->setStyleSheet(QStringLiteral("QLineEdit { border: %1px solid %2; border-radius: %3px; padding: 0 8px;"
                                         " background: white; color: %4; }"
                                         " QLineEdit:focus { border-color: %5; }")
                              .arg(theme.inputBorder.width)
                              .arg(theme.inputBorder.color.name())
                              .arg(theme.inputBorder.radius)
                              .arg(theme.textColor.name())
                              .arg(theme.primaryColor.name()));
    column->addWidget(field_);
    column->addStretch(1);

    LabelDialogOptions options;
    options.title = osTr(QStringLiteral("var_settings"));
    options.content = body;
    options.width = kWidth;
    options.height = kHeight;
    options.bottomPadding = QMargins(24, 0, 24, 20);
    options.onConfirm = [this] { onConfirm(); };
    // Closes without passing a name, unlike the confirm path.
    options.onCancel = [this] { OverlayManager::instance().dismissContaining(this); };
    frame_ = new LabelDialogBaseWidget(std::move(options), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
}

void LabelVariableSingSettings::onConfirm()
{
    // While the name question is open a further confirmation is ignored, so questions don't pile
    // up.
    if (asking_ || !controller_)
        return;
    const QString name = field_->text();
    if (name.isEmpty()) {
        MvUtils::showToast(this, osTr(QStringLiteral("var_enter_hint")), *controller_);
        return;
    }
    // Read at each confirmation, so a proposal accepted earlier is checked again like typed text.
    const LvVariableLinks &links = controller_->variableLinks;
    if (!LabelVariableSettings::checkHasVariable(links, name)) {
        // The name given here is what show() delivers to its caller.
        OverlayManager::instance().dismissContaining(this, name);
        return;
    }
    // With "a" and "a(1)" in use, typing "a" proposes "a(2)".
    const QString proposal = LabelVariableSettings::getNewVariable(links, name);
    asking_ = true;
    // Passing this as the context ties the continuation to the dialog: if the dialog is destroyed
    // first, it does not run on a dead object. asking_ is cleared for every answer, so after a
    // refusal the user can edit the name and confirm again.
    LabelAlertDialog::general(this, osTr(QStringLiteral("var_name_has_tip")) + QStringLiteral(" \"%1\"").arg(proposal))
        .then(this, [this, proposal](LabelAlertDialog::Result answer) {
            asking_ = false;
            // The proposal waits in the field for a second confirmation; setText leaves the caret at its end.
            if (answer == LabelAlertDialogButton::confirm)
                field_->setText(proposal);
        });
}
