/*
 * Builds one number cell and connects its text field and arrows to the number rules in state_.
 * Typing passes through a validator that filters characters, the arrows step the value, and
 * leaving the field corrects it into the bounds. The field and the rules share one text
 * controller, so a correction is written to the text the field shows. When a correction changed
 * what was typed, a toast tells the user.
 */
#include "views/template/custom/template_custom_number_cell.h"

#include "app/utils/app_overlay.h"
#include "app/utils/unit_util.h"
#include "design/bn_step_row.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/device/set/device_set_bound_notice.h"
#include "views/device/set/device_set_ppd_pick_cell.h"

#include <QPainter>
#include <QValidator>
#include <QVBoxLayout>

namespace {

constexpr QRgb kTitleColor = 0xFF333333;
constexpr QRgb kHintColor = 0xFF999999;

// Lets the cell's filter rewrite the text while it is being edited. It keeps only a pointer, so
// the state must outlive it.
class FilterValidator : public QValidator {
public:
    explicit FilterValidator(const TemplateCustomInputState *state) : state_(state) {}
    State validate(QString &input, int &pos) const override
    {
        // The cursor is moved only when the filter dropped or changed something. "30.5" in a
        // whole-number cell becomes "30" with the cursor at 2, while an edit in the middle of an
        // accepted text leaves the cursor where it is.
        const QString shown = state_->filter(input);
        if (shown != input) {
            input = shown;
            pos = int(shown.size());
        }
        // Bounds are not judged here, because a number on its way to a valid one must pass: "5" is
        // needed before "50" even when the minimum is 10.
        return Acceptable;
    }

private:
    const TemplateCustomInputState *state_;
};

// The title, then the hint in smaller grey type cut with an ellipsis; the whole hint shows as a tooltip.
class TitleLine : public QWidget {
public:
    TitleLine(QString title, QString hint, QWidget *parent) : QWidget(parent), title_(std::move(title)), hint_(std::move(hint))
    {
        setFixedHeight(TemplateCustomNumberCell::kTitleHeight);
        if (!hint_.isEmpty())
            setToolTip(hint_);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kTitleColor));
        const QFontMetrics titleMetrics(font);
        const QString title = titleMetrics.elidedText(title_, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, title);
        // The hint gets only the width the title leaves. A title 60 px wide in a 150 px line
        // leaves 90 px, and a title that fills the line leaves no hint.
        const int used = titleMetrics.horizontalAdvance(title);
        if (hint_.isEmpty() || used >= width())
            return;
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kHintColor));
        const QRect rest(used, 0, width() - used, height());
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(hint_, Qt::ElideRight, rest.width()));
    }

private:
    QString title_;
    QString hint_;
};

} // namespace

TemplateCustomNumberCell::TemplateCustomNumberCell(TemplateCustomInputState::Kind kind,
                                                   const TemplateCustomCellArgs &args, QWidget *parent)
    : QWidget(parent), state_(kind, args.min, args.max, args.controller, args.onChange)
{
    state_.rebuild = [this] { update(); };
    // A refused separator is said: a length is in whole millimetres, a count in whole numbers.
    if (kind == TemplateCustomInputState::Kind::whole) {
        const QString hint = args.showUnit ? QStringLiteral("hint_template_custom_whole_mm")
                                           : QStringLiteral("hint_whole_numbers_only");
        state_.onRefusedSeparator = [hint] { AppOverlay::toastKey(hint); };
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new TitleLine(args.title, args.hint, this));

    auto *box = new DeviceSetFramedBox(this);
    box->setFixedHeight(kBoxHeight);
    BNTextField::Options options;
    options.controller = args.controller;
    options.maxLength = args.maxLength;
    options.textStyle.size = 14;
    options.inputFormatter = new FilterValidator(&state_);
    // A number taken back within the bounds is said, never changed silently.
    options.onFocusLost = [this, controller = QPointer<BNTextController>(args.controller)] {
        // The change the check hands on may rebuild the page and delete this cell, and this function with
        // it: nothing of either is touched after it, only these copies.
        const QPointer<BNTextController> held = controller;
        // The typed text is copied before the correction, which may overwrite it in the
        // controller; the notice needs both the old and the new text.
        const QString typed = held ? held->text() : QString();
        state_.focusNodeChange(false);
        // The controller may have gone during the correction, and then there is no text left to
        // compare.
        if (!held)
            return;
        if (const std::optional<QString> said = DeviceSetBoundNotice::said(typed, held->text()))
            AppOverlay::toast(*said);
    };
    field_ = new BNTextField(options, box);
    showsUnit_ = args.showUnit;
    BNStepRow::layOut(box, field_,
                      {.margins = {10, 0, 6, 0},
                       .spacing = 4,
                       .unit = args.showUnit ? UnitUtil::localName() : QString(),
                       .onStep = [this](bool up) { up ? tapUp() : tapDown(); }});
    column->addWidget(box);
}

void TemplateCustomNumberCell::tapUp()
{
    state_.add();
}

void TemplateCustomNumberCell::tapDown()
{
    state_.minus();
}
