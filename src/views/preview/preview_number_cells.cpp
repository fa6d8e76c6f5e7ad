/*
 * Builds number fields whose text is corrected at three moments. While typing, the validator
 * strips and caps the text and reports why; an arrow asks PreviewNumberRules for the next text; on
 * focus loss the rules fill in or bound what is left. The texts live in controllers held by weak
 * pointers, so the cells check them before use. Results go to the owner through callbacks, and the
 * owner answers with the setters, which change the cell in place.
 */
#include "views/preview/preview_number_cells.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_click.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_retire.h"
#include "design/bn_separator_guard.h"
#include "design/bn_step_row.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/preview/preview_cells.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QValidator>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kBoxHeight = 32;
constexpr int kNumBoxWidth = 120;
constexpr int kRangeFieldWidth = 65;

QString cappedText(int limit)
{
    return LocaleTextUtil::text(QStringLiteral("print_count_at_most")).arg(limit);
}

// Whatever is typed or pasted keeps only its digits, up to a length, and a number above what the job
// takes becomes that limit there and then; a separator ends what is put in, and the digits typed right
// after it are its fraction and go too, so "2.5" is never 25. The field's owner says either.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(BNTextController *controller, int maxLength, std::function<int()> limit,
                    std::function<void(const QString &)> say)
        : controller_(controller), maxLength_(maxLength), limit_(std::move(limit)), say_(std::move(say))
    {
    }
    // Corrects the input in place and accepts it, so a bad key is dropped without rejecting the
    // whole edit. The separator guard goes first, because it compares the new input with the text
    // before it; the digits are filtered next, and the limit is applied to what remains.
    State validate(QString &input, int &pos) const override
    {
        const BNSeparatorGuard::Result guarded = guard_.apply(controller_ ? controller_->text() : QString(), input);
        // Said again for each digit of the fraction kept out: the word stays while nothing is taken.
        if (guarded.refusal != BNSeparatorGuard::Refusal::none && say_)
            say_(LocaleTextUtil::text(QStringLiteral("hint_whole_numbers_only")));
        if (guarded.text != input)
            pos = guarded.caret;
        QString digits;
        // isDigit also accepts digits of other scripts, so the test below 128 leaves 0 to 9. A
        // negative maxLength means no length cut.
        for (const QChar c : guarded.text)
            if (c.isDigit() && c.unicode() < 128 && (maxLength_ < 0 || digits.size() < maxLength_))
                digits += c;
        // Asked anew on each validation, so a maximum changed by setRange holds for the next key
        // without a new field.
        const int limit = limit_ ? limit_() : 0;
        // With a limit of 50, "512" becomes "50" and the caret goes to its end, position 2.
        if (const auto capped = PreviewNumberRules::capped(digits, limit)) {
            digits = *capped;
            pos = int(digits.size());
            if (say_)
                say_(cappedText(limit));
        }
        if (digits != input) {
            // The filtered text may be shorter than the input, and the caret must not lie beyond
            // its end.
            pos = std::min(pos, int(digits.size()));
            input = digits;
        }
        return Acceptable;
    }
    // A new round of typing: a separator refused before no longer counts.
    void reset() const { guard_.reset(); }

private:
    QPointer<BNTextController> controller_;
    int maxLength_;
    std::function<int()> limit_;
    std::function<void(const QString &)> say_;
    BNSeparatorGuard guard_{false};
};

// The white framed box around a field and its arrows.
class FieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(0xFFDCDCDC), 1));
        painter.setBrush(Qt::white);
        // The half-pixel inset puts the one-pixel line on pixel centres, so it is sharp and not
        // cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

// A field with its up and down arrows in a framed box of the given width.
QWidget *fieldBox(BNTextController *controller, int maxLength, int width, std::function<void(bool up)> onArrow,
                  BNTextField *&field, std::function<void()> onEdited, std::function<void()> onLeave,
                  std::function<int()> limit, std::function<void(const QString &)> say)
{
    // Made without a parent; the layout that the caller adds it to takes it over.
    auto *box = new FieldBox;
    box->setFixedSize(width, kBoxHeight);
    BNTextField::Options options;
    options.controller = controller;
    options.textStyle.size = 12;
    options.textStyle.color = QColor::fromRgba(0xFF484A4D);
    auto *validator = new DigitsValidator(controller, maxLength, std::move(limit), std::move(say));
    options.inputFormatter = validator;
    options.onChanged = [onEdited = std::move(onEdited)](const QString &) {
        if (onEdited)
            onEdited();
    };
    // The guard is cleared before the owner corrects the text, so a separator refused in this
    // round has no say over the digits typed in the next.
    options.onFocusLost = [validator, onLeave = std::move(onLeave)] {
        validator->reset();
        if (onLeave)
            onLeave();
    };
    // Written through the caller's reference, so the cell's member is filled here and its
    // callbacks can use the field once events arrive.
    field = new BNTextField(options);
    BNStepRow::layOut(box, field, {.margins = {8, 0, 5, 0}, .spacing = 2, .arrowGap = 2, .onStep = std::move(onArrow)});
    return box;
}

// The heading over the cell's fields, with room at its end for the word about a capped number.
QVBoxLayout *cellColumn(QWidget *cell, const QString &title, QLabel *&notice)
{
    cell->setFixedHeight(kPreviewCellHeight);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    // PreviewNumCell finds its title label by position, as the first item of the column's first
    // row, so the heading has to stay first here.
    head->addWidget(preview_cells::heading(title));
    head->addStretch(1);
    notice = new QLabel;
    notice->setObjectName(QStringLiteral("countNotice"));
    notice->setStyleSheet(QStringLiteral("color: #FF7D00; font-size: 12px;"));
    // Takes no room until a callback has something to say.
    notice->hide();
    head->addWidget(notice);
    column->addLayout(head);
    return column;
}

} // namespace

PreviewNumCell::PreviewNumCell(const QString &title, BNTextController *controller, std::function<void()> onChange,
                               std::function<void()> onCollate, QWidget *parent)
    : QWidget(parent), controller_(controller), onChange_(std::move(onChange)), onCollate_(std::move(onCollate))
{
    QVBoxLayout *column = cellColumn(this, title, notice_);
    // The cast gives null if the heading is not a QLabel, which setTitle allows for.
    title_ = qobject_cast<QLabel *>(column->itemAt(0)->layout()->itemAt(0)->widget());
    row_ = new QHBoxLayout;
    row_->setSpacing(5);
    // The length cut comes before the cap: "123456" is cut to "12345" and then becomes "10000".
    // For one key the validator has to speak before the edit callback runs; capped_ carries that
    // fact over, so the edit caused by a cap leaves the notice standing and a later one hides it.
    row_->addWidget(fieldBox(controller, PreviewNumberRules::maxLength, kNumBoxWidth,
                              [this](bool up) { up ? tapUp() : tapDown(); }, field_,
                              [this] {
                                  // A number taken as typed ends the word about the one before.
                                  if (!std::exchange(capped_, false))
                                      notice_->hide();
                                  if (onChange_)
                                      onChange_();
                              },
                              [this] { checkInput(); }, [] { return PreviewNumberRules::maximum; },
                              [this](const QString &said) {
                                  capped_ = true;
                                  notice_->setText(said);
                                  notice_->show();
                              }));
    row_->addStretch(1);
    column->addLayout(row_);
}

// The field and the collate box read these members when they fire, so replacing them needs no
// rewiring.
void PreviewNumCell::setCallbacks(std::function<void()> onChange, std::function<void()> onCollate)
{
    onChange_ = std::move(onChange);
    onCollate_ = std::move(onCollate);
}

void PreviewNumCell::setCollate(bool show, bool ticked)
{
    // Nothing is rebuilt when the state is the same. The test on collate_ also compares the box
    // that really exists with the one asked for.
    if (show == showCollate_ && ticked == ticked_ && (collate_ != nullptr) == show)
        return;
    showCollate_ = show;
    ticked_ = ticked;
    if (collate_) {
        // Clicking the box runs onCollate_, and the owner may come back here from inside that
        // click, so the old box is handed to BNRetire and not deleted on the spot.
        BNRetire::later(collate_);
        collate_ = nullptr;
    }
    if (!show)
        return;
    // The tick is given at construction, so a changed tick means a new box. The number field is
    // not touched and keeps its focus.
    collate_ = new PreviewCheckBox(LocaleTextUtil::text(QStringLiteral("print_by_num")), ticked, [this] {
        if (onCollate_)
            onCollate_();
    });
    // Index 1 lies between the field at 0 and the stretch that pushes both to the left.
    row_->insertWidget(1, collate_);
}

void PreviewNumCell::tapUp()
{
    if (!controller_)
        return;
    // No text comes back for an empty field or at 10000, and then neither the text nor the owner
    // is touched; "5" becomes "6".
    if (const auto text = PreviewNumberRules::up(controller_->text())) {
        controller_->setText(*text);
        if (PreviewNumberRules::reportsArrow(*text) && onChange_)
            onChange_();
    }
}

void PreviewNumCell::tapDown()
{
    if (!controller_)
        return;
    if (const auto text = PreviewNumberRules::down(controller_->text())) {
        controller_->setText(*text);
        if (PreviewNumberRules::reportsArrow(*text) && onChange_)
            onChange_();
    }
}

void PreviewNumCell::checkInput()
{
    if (!controller_)
        return;
    // An empty text or "0" becomes "1" here. The owner is told even if the text was fine already.
    controller_->setText(PreviewNumberRules::checkInput(controller_->text()));
    if (onChange_)
        onChange_();
}

PreviewRangeCell::PreviewRangeCell(int range, int rangeMax, BNTextController *from, BNTextController *to,
                                   std::function<void()> onChange, std::function<void(int)> onChangeRange,
                                   QWidget *parent)
    : QWidget(parent), range_(range), rangeMax_(rangeMax), from_(from), to_(to), onChange_(std::move(onChange)),
      onChangeRange_(std::move(onChangeRange)),
      entries_{{LocaleTextUtil::text(QStringLiteral("generic_all")), 0},
                {LocaleTextUtil::text(QStringLiteral("print_page_current")), 1},
                {LocaleTextUtil::text(QStringLiteral("print_page_range")), 2}}
{
    QVBoxLayout *column = cellColumn(this, LocaleTextUtil::text(QStringLiteral("print_print_range")), notice_);
    auto *row = new QHBoxLayout;
    row->setSpacing(5);

    auto *drop = new FieldBox;
    drop->setFixedSize(kNumBoxWidth, kBoxHeight);
    auto *dropRow = new QHBoxLayout(drop);
    dropRow->setContentsMargins(10, 0, 10, 0);
    dropDownText_ = new QLabel;
    dropDownText_->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 12px;"));
    dropRow->addWidget(dropDownText_, 1);
    dropRow->addWidget(preview_cells::picture(QStringLiteral("arrow_data_down.png"), {14, 11}));
    dropDown_ = new BNClick(drop, [this] { pick(); }, BNClickOptions{4, std::nullopt, std::nullopt});
    row->addWidget(dropDown_);

    fields_ = new QWidget;
    auto *fields = new QHBoxLayout(fields_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(5);
    const auto edited = [this] {
        if (!std::exchange(capped_, false))
            notice_->hide();
        if (onChange_)
            onChange_();
    };
    // Neither field goes beyond the last page (row, serial value) the job prints.
    const auto limit = [this] { return rangeMax_; };
    const auto onCapped = [this](const QString &said) {
        capped_ = true;
        notice_->setText(said);
        notice_->show();
    };
    // Moving from one field to the other is not leaving the cell.
    const auto left = [this] {
        // Correcting in between would spoil a half-typed range: with 8 typed over an old end of 3,
        // the check would pull the start back to 3 before the user could enter 12 as the end. With
        // no focused widget at all the check does run.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || (focus != fromField_->lineEdit() && focus != toField_->lineEdit()))
            checkInput();
    };
    using Field = PreviewNumberRules::Field;
    // No length cut applies to the range fields; the cap at rangeMax_ bounds them instead.
    fields->addWidget(
        fieldBox(from, -1, kRangeFieldWidth, [this](bool up) { tap(Field::from, up); }, fromField_, edited, left, limit,
                 onCapped));
    auto *tilde = new QLabel(LocaleUtil::marks().rangeMark());
    tilde->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 16px;"));
    fields->addWidget(tilde);
    fields->addWidget(
        fieldBox(to, -1, kRangeFieldWidth, [this](bool up) { tap(Field::to, up); }, toField_, edited, left, limit, onCapped));
    row->addWidget(fields_);
    row->addStretch(1);
    column->addLayout(row);
    // Comes last because it needs the label and the fields, and because showing fields_ before a
    // layout has given it a parent would open it as a window of its own.
    setRange(range, rangeMax);
}

// Updates the label and the fields' visibility without recreating them. The two texts are left
// alone, so a smaller maximum reaches them at the next typing, arrow or focus loss. A value not
// among the entries keeps the old label.
void PreviewRangeCell::setRange(int range, int rangeMax)
{
    range_ = range;
    rangeMax_ = rangeMax;
    for (const auto &[label, value] : entries_)
        if (value == range)
            dropDownText_->setText(label);
    fields_->setVisible(range == 2);
}

void PreviewRangeCell::setCallbacks(std::function<void()> onChange, std::function<void(int)> onChangeRange)
{
    onChange_ = std::move(onChange);
    onChangeRange_ = std::move(onChangeRange);
}

void PreviewRangeCell::pick()
{
    BNPickerOptions options;
    options.targetContext = dropDown_;
    // Matched by value and not by position, so the entries could be reordered without preselecting
    // the wrong one.
    for (int at = 0; at < entries_.size(); ++at)
        if (entries_[at].second == range_)
            options.selectedIndex = at;
    BNDialogHelper::showSinglePickerDialog<std::pair<QString, int>>(
        [](const std::pair<QString, int> &entry) { return entry.first; }, entries_, options)
        .then(this, [this](const std::optional<std::pair<QString, int>> &picked) {
            // range_ is not changed here: the new choice shows when the owner answers with
            // setRange.
            if (picked && onChangeRange_)
                onChangeRange_(picked->second);
        });
}

PreviewNumberRules::Range PreviewRangeCell::texts() const
{
    // A controller that is gone reads as an empty text, which the rules treat like an empty field.
    return {from_ ? from_->text() : QString(), to_ ? to_->text() : QString()};
}

void PreviewRangeCell::setTexts(const PreviewNumberRules::Range &range)
{
    if (from_)
        from_->setText(range.from);
    if (to_)
        to_->setText(range.to);
}

void PreviewRangeCell::tap(PreviewNumberRules::Field field, bool up)
{
    const PreviewNumberRules::Range before = texts();
    const auto after = up ? PreviewNumberRules::rangeUp(before, field, rangeMax_)
                          : PreviewNumberRules::rangeDown(before, field, rangeMax_);
    if (after)
        setTexts(*after);
    // Reads the texts afresh and doesn't ask whether the arrow moved anything, so a press at a
    // bound also reaches the owner as long as both fields hold a number other than 0.
    if (PreviewNumberRules::reportsRange(texts()) && onChange_)
        onChange_();
}

void PreviewRangeCell::checkInput()
{
    // Both texts are corrected as a pair, because the bound of each depends on the other.
    setTexts(PreviewNumberRules::checkRange(texts(), rangeMax_));
    if (onChange_)
        onChange_();
}

void PreviewNumCell::setTitle(const QString &title)
{
    // Changes the label in place, so a field being typed in keeps its focus.
    if (title_)
        title_->setText(title);
}
