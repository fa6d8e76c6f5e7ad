/*
 * Keeps a small whole number in a text field through three paths: typing, arrows and leaving the
 * field. Typing is filtered by the validator, which limits length and characters but not the
 * value. The arrows and the loss of focus compute a new text with up, down or leave, and apply
 * writes it to the controller and tells the owner. A typed number above the limit therefore stands
 * until the field loses focus or is stepped down.
 */
#include "views/image/edit/pdf/image_edit_pdf_num_cell.h"

#include "app/net/net_string_null_extension.h"
#include "app/utils/app_overlay.h"
#include "design/bn_button.h"
#include "design/bn_separator_guard.h"
#include "design/bn_step_row.h"
#include "design/bn_style.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>

namespace {

constexpr QRgb kTextColor = 0xFF484A4D;

// The cell's label: up to two lines within its width, the rest cut with an ellipsis.
class CellLabel : public QWidget {
public:
    static constexpr qreal kMaxWidth = 120;

    explicit CellLabel(QString text) : text_(std::move(text))
    {
        style_.size = 12;
        style_.color = QColor::fromRgba(kTextColor);
        // Measured with the same width and line limits that painting uses. The extra pixel each
        // way makes up for toSize rounding down a fractional size.
        setFixedSize(BNTextPainter::measure(text_, style_, kMaxWidth, 2).toSize() + QSize(1, 1));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        BNTextPainter::draw(painter, QRectF(rect()), text_, style_, 2, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    QString text_;
    BNTextStyle style_;
};

// Up to two digits. A separator ends what is put in and the digits typed right after it are its fraction,
// so "1.5" is never 15; the cell says why.
class CountValidator : public QValidator {
public:
    explicit CountValidator(BNTextController *controller) : controller_(controller) {}
    // Checks the proposed text against what the controller still holds, which lets the guard see
    // what has just been typed or pasted.
    State validate(QString &input, int &pos) const override
    {
        static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{0,2}$"));
        const BNSeparatorGuard::Result guarded = guard_.apply(controller_ ? controller_->text() : QString(), input);
        if (guarded.refusal == BNSeparatorGuard::Refusal::separator)
            AppOverlay::toastKey(QStringLiteral("hint_whole_numbers_only"));
        // Invalid makes the field refuse the edit. Empty text passes, so the user can clear the
        // field before typing a new count.
        if (!twoDigits.match(guarded.text).hasMatch())
            return Invalid;
        // The guard shortened the text, so the cleaned version and its caret replace the input in
        // place.
        if (guarded.text != input) {
            input = guarded.text;
            pos = guarded.caret;
        }
        // The range is not checked here: 42 is accepted and becomes 10 in leave.
        return Acceptable;
    }
    // A new round of typing: a separator refused before no longer counts.
    void reset() const { guard_.reset(); }

private:
    // Turns null if the controller is destroyed first; validate then compares with empty text.
    QPointer<BNTextController> controller_;
    BNSeparatorGuard guard_{false};
};

} // namespace

// "9" gives "10", while "10" or a typed "42" gives none, so the arrow never raises a count past
// kMax.
std::optional<QString> ImageEditPdfNumCell::up(const QString &text)
{
    const qint64 value = NetStringNullExtension::toInt(text);
    if (value >= kMax)
        return std::nullopt;
    return QString::number(value + 1);
}

// Empty text and "0" give none. A typed "42" steps to "41", as only leave pulls a value down to
// kMax.
std::optional<QString> ImageEditPdfNumCell::down(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const qint64 value = NetStringNullExtension::toInt(text);
    if (value <= 0)
        return std::nullopt;
    return QString::number(value - 1);
}

// Empty text becomes "0" and "42" becomes "10". Text within range comes back as typed, so "07"
// keeps its zero.
QString ImageEditPdfNumCell::leave(const QString &text)
{
    const qint64 value = NetStringNullExtension::toInt(text);
    if (text.isEmpty() || value < 0)
        return QStringLiteral("0");
    if (value > kMax)
        return QString::number(kMax);
    return text;
}

ImageEditPdfNumCell::ImageEditPdfNumCell(const QString &label, BNTextController *controller,
                                         std::function<void()> onChange, QWidget *parent)
    : QWidget(parent)
    , controller_(controller)
    , onChange_(std::move(onChange))
{
    auto *title = new CellLabel(label);
    // The framed white box the field and its arrows sit in.
    auto *box = new QWidget;
    // The style sheet selects by this name, so the frame is not inherited by the field and arrows
    // inside the box.
    box->setObjectName(QStringLiteral("numBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#numBox { background: white; border: 1px solid #DCDCDC; border-radius: 4px; }"));
    box->setFixedSize(kBoxSize);
    BNTextField::Options options;
    options.controller = controller;
    options.maxLength = 2;
    options.textStyle.size = 12;
    options.textStyle.color = QColor::fromRgba(kTextColor);
    auto *validator = new CountValidator(controller);
    options.inputFormatter = validator;
    options.onChanged = [this](const QString &) {
        if (onChange_)
            onChange_();
    };
    // The guard is cleared first, ending this round of typing, and then the count is brought into
    // range.
    options.onFocusLost = [this, validator] {
        validator->reset();
        checkInput();
    };
    field_ = new BNTextField(options);
    const BNStepRow::Arrows arrows = BNStepRow::layOut(
        box, field_, {.margins = {8, 0, 5, 0}, .spacing = 2, .arrowGap = 2, .onStep = [this](bool up) {
                          up ? tapUp() : tapDown();
                      }});
    up_ = arrows.up;
    down_ = arrows.down;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(title);
    row->addWidget(box);
}

// None means no change and no callback. Otherwise the text is set before onChange_ runs, so the
// owner reads the new count.
void ImageEditPdfNumCell::apply(const std::optional<QString> &text)
{
    if (!text || !controller_)
        return;
    controller_->setText(*text);
    if (onChange_)
        onChange_();
}

void ImageEditPdfNumCell::tapUp()
{
    if (controller_)
        apply(up(controller_->text()));
}

void ImageEditPdfNumCell::tapDown()
{
    if (controller_)
        apply(down(controller_->text()));
}

// leave always returns a text, so onChange_ runs on each loss of focus, even when the count stayed
// the same.
void ImageEditPdfNumCell::checkInput()
{
    if (controller_)
        apply(leave(controller_->text()));
}
