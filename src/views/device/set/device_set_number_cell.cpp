#include "views/device/set/device_set_number_cell.h"

#include "app/utils/app_overlay.h"
#include "app/utils/unit_util.h"
#include "design/bn_step_row.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/device/set/device_set_bound_notice.h"
#include "views/device/set/device_set_ppd_pick_cell.h"

#include <QPainter>
#include <QValidator>

namespace {

// The field refuses an edit the cell's rules turn back to the old text, and shows what they make of it.
// The separator guard sees the edit first: "," is a decimal mark as much as "." and a separator the cell
// does not take ends what is put in, so "1.5" typed into a cell of whole millimetres shows 1 with the hint,
// never 15.
class RuleValidator : public QValidator {
public:
    RuleValidator(BNTextController *controller, const BNSeparatorGuard *guard, bool decimals,
                  std::function<QString(const QString &, const QString &)> type)
        : controller_(controller), guard_(guard), decimals_(decimals), type_(std::move(type))
    {
    }
    State validate(QString &input, int &pos) const override
    {
        const QString old = controller_ ? controller_->text() : QString();
        const BNSeparatorGuard::Result guarded = guard_->apply(old, input);
        if (guarded.refusal == BNSeparatorGuard::Refusal::separator && !decimals_)
            AppOverlay::toastKey(QStringLiteral("hint_template_custom_whole_mm"));
        const QString shown = type_(old, guarded.text);
        if (shown == old && input != old)
            return Invalid;
        if (shown != input)
            pos = int(shown.size());
        input = shown;
        return Acceptable;
    }

private:
    QPointer<BNTextController> controller_;
    const BNSeparatorGuard *guard_;
    bool decimals_;
    std::function<QString(const QString &, const QString &)> type_;
};

} // namespace

DeviceSetNumberCell::DeviceSetNumberCell(BNTextController *controller, const QString &title, Rules rules,
                                         QWidget *parent)
    : QWidget(parent), controller_(controller), title_(title), rules_(std::move(rules)),
      guard_(rules_.decimals), box_(new DeviceSetFramedBox(this))
{
    setFixedHeight(kHeight);
    setMinimumWidth(240);
    BNTextField::Options options;
    options.controller = controller;
    options.textStyle.size = 12;
    options.textStyle.color = QColor::fromRgba(DeviceSetPpdPickCell::kTextColor);
    options.inputFormatter = new RuleValidator(controller, &guard_, rules_.decimals, rules_.type);
    options.onFocusLost = [this] {
        guard_.reset();
        if (!controller_)
            return;
        // A number taken back within the bounds is said, never changed silently.
        const QString typed = controller_->text();
        const QString left = rules_.leave(typed);
        controller_->setText(left);
        if (const std::optional<QString> said = DeviceSetBoundNotice::said(typed, left))
            AppOverlay::toast(*said);
    };
    field_ = new BNTextField(options, box_);
    BNStepRow::layOut(box_, field_, {.margins = {10, 0, 5, 0}, .unit = UnitUtil::localName(), .onStep = [this](bool up) {
                                         up ? tapUp() : tapDown();
                                     }});
}

void DeviceSetNumberCell::tapUp()
{
    if (!controller_)
        return;
    if (const auto text = rules_.up(controller_->text()))
        controller_->setText(*text);
}

void DeviceSetNumberCell::tapDown()
{
    if (!controller_)
        return;
    if (const auto text = rules_.down(controller_->text()))
        controller_->setText(*text);
}

void DeviceSetNumberCell::resizeEvent(QResizeEvent *)
{
    box_->setGeometry(DeviceSetPpdPickCell::boxGeometry(size(), kBoxHeight));
}

void DeviceSetNumberCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DeviceSetPpdPickCell::paintTitle(painter, size(), title_, 1);
}
