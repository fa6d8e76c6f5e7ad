/*
 * Shows one variable as a row: a check box, the name, and either a label for scanned input or a
 * field for a fixed value. The util's entry at index_ decides what is shown. A click on the box
 * goes to the util, whose update comes back to rebuild(), while typed text is stored there without
 * a rebuild. The event filter follows the field's focus to restyle its frame.
 */
#include "views/template/scene/setting/scan_variable_widget.h"

#include "design/bn_button.h"
#include "design/bn_retire.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/scene/scene_style.h"
#include "views/template/scene/setting/scan_setting_util.h"
#include "views/template/subview/template_cell_parts.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCheckSide = 16;
constexpr int kNameWidth = 148;
constexpr int kBoxHeight = 28;
constexpr QRgb kNameGrey = 0xFF666666;
constexpr QRgb kFieldGrey = 0xFFD9D9D9;

QString rowText(const WrapperVariableBean &row)
{
    // An unset text reads as empty, so comparing it with an empty field finds no difference and
    // focus alone does not turn it into a stored empty string.
    return row.text.value_or(QString());
}

// The name cut to two lines, broken after a word where one fits, with an ellipsis at the end of the second.
QString twoLines(const QString &name, const QFontMetrics &metrics, int width)
{
    // Counts the leading characters that fit. For "Order number" with room for 8, the last space
    // among the first 9 characters is at 5, so the lines become "Order" and "number".
    int fit = 0;
    while (fit < name.size() && metrics.horizontalAdvance(name.left(fit + 1)) <= width)
        ++fit;
    if (fit >= name.size())
        return name;
    // Looks one character past the fit, so a space right after the last fitting character still
    // ends the line there. Without a usable space the break falls inside a word.
    const qsizetype space = name.left(fit + 1).lastIndexOf(QLatin1Char(' '));
    if (space > 0)
        fit = int(space) + 1;
    return name.left(fit).trimmed() + QLatin1Char('\n') + metrics.elidedText(name.mid(fit), Qt::ElideRight, width);
}

} // namespace

ScanVariableWidget::ScanVariableWidget(ScanSettingUtil *util, int index, QWidget *parent)
    : QWidget(parent), util_(util), index_(index), text_(new BNTextController(this))
{
    setFixedHeight(kHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);

    const WrapperVariableBean &bean = util_->variables.at(index_);
    const QString variable = bean.variableLink ? bean.variableLink->variable : QString();
    name_ = new QLabel;
    name_->setFixedWidth(kNameWidth);
    name_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kNameGrey).name()));
    name_->setText(twoLines(variable, name_->fontMetrics(), kNameWidth));
    // The label may show a shortened name, so the tooltip carries all of it.
    name_->setToolTip(variable);

    scanBox_ = new QLabel(scene_style::text(QStringLiteral("dialog_scan_fill")));
    scanBox_->setAlignment(Qt::AlignCenter);
    scanBox_->setFixedHeight(kBoxHeight);
    scanBox_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px;")
                                .arg(QColor::fromRgba(scene_style::kLightGrey).name(), QColor::fromRgba(scene_style::kTextGrey).name()));

    fieldFrame_ = new QWidget;
    // paintFieldFrame() selects the frame by this name; without the selector its border would pass
    // on to the field inside.
    fieldFrame_->setObjectName(QStringLiteral("scanField"));
    fieldFrame_->setFixedHeight(kBoxHeight);
    auto *frameLayout = new QHBoxLayout(fieldFrame_);
    frameLayout->setContentsMargins(8, 0, 8, 0);
    BNTextField::Options options;
    options.controller = text_;
    // Every edit reaches the row, so a value confirmed right after typing (Enter, or a button that takes
    // no focus) is in the result.
    options.onChanged = [this](const QString &typed) { util_->notifyTextChanged(index_, typed); };
    field_ = new BNTextField(options);
    frameLayout->addWidget(field_);
    // The inner line edit is the widget that receives the focus events, so the filter has to sit
    // there.
    field_->lineEdit()->installEventFilter(this);

    row_->addWidget(name_);
    row_->addWidget(scanBox_, 1);
    row_->addWidget(fieldFrame_, 1);
    // Comes last because it needs all the widgets above: it fills in the text, adds the check box
    // and hides one of the two boxes.
    rebuild();
}

void ScanVariableWidget::rebuild()
{
    const WrapperVariableBean &bean = util_->variables.at(index_);
    // Written only when it differs, so a rebuild caused by another row does not disturb a field
    // that is up to date.
    if (text_->text() != rowText(bean))
        text_->setText(rowText(bean));

    // The old box may be the one whose tap led here, so it goes once its event is over.
    if (check_) {
        row_->removeWidget(check_);
        BNRetire::later(check_);
    }
    // The state is passed in when the box is made, so each rebuild makes a new one and puts it
    // back at index 0, before the name.
    check_ = template_cell_parts::checkBox(bean.scanInput, kCheckSide, [this] { util_->onItemSelected(index_); });
    row_->insertWidget(0, check_);

    // Just one of the two is visible at a time, and with equal stretch each takes the same space
    // in the row.
    scanBox_->setVisible(bean.scanInput);
    fieldFrame_->setVisible(!bean.scanInput);
    paintFieldFrame();
}

bool ScanVariableWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field_->lineEdit() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        onFocusChange();
    // The event is only observed and goes on to the line edit, which still has to handle its own
    // focus change.
    return QWidget::eventFilter(watched, event);
}

void ScanVariableWidget::onFocusChange()
{
    // Picks up field text that has not reached the util by way of onChanged.
    if (text_->text() != rowText(util_->variables.at(index_)))
        util_->notifyTextChanged(index_, text_->text());
    paintFieldFrame();
}

void ScanVariableWidget::paintFieldFrame()
{
    const bool focused = field_->lineEdit()->hasFocus();
    const QColor border = focused ? QColor::fromRgba(scene_style::kBlue) : QColor::fromRgba(kFieldGrey);
    fieldFrame_->setStyleSheet(QStringLiteral("#scanField { background: white; border: 1px solid %1; border-radius: 4px; }")
                                   .arg(border.name()));
    if (focused) {
        // setGraphicsEffect() takes ownership and deletes the effect set before, so a fresh one is
        // made each time instead of keeping a pointer that would dangle. Passing nullptr removes
        // the glow.
        auto *glow = new QGraphicsDropShadowEffect;
        glow->setOffset(0, 0);
        glow->setBlurRadius(6);
        QColor halo = QColor::fromRgba(scene_style::kBlue);
        halo.setAlpha(90);
        glow->setColor(halo);
        fieldFrame_->setGraphicsEffect(glow);
    } else {
        fieldFrame_->setGraphicsEffect(nullptr);
    }
}
