#include "views/template/custom/template_custom_input_state.h"

#include "design/bn_num_input_formatter.h"
#include "design/bn_text_controller.h"
#include "views/device/set/device_set_input_rules.h"

#include <QRegularExpression>

#include <cmath>

namespace {

std::optional<double> parsed(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Hundredths as whole numbers, so that 0.40 - 0.01 is exactly 0.39.
qint64 cents(double value)
{
    return qRound64(value * 100);
}

} // namespace

TemplateCustomInputState::TemplateCustomInputState(Kind kind, double min, double max, BNTextController *controller,
                                                   std::function<void()> onChange)
    : kind_(kind), min_(min), max_(max), controller_(controller), onChange_(std::move(onChange)),
      guard_(kind == Kind::decimal)
{
}

double TemplateCustomInputState::decimalReading(const QString &text)
{
    return parsed(text).value_or(0);
}

qint64 TemplateCustomInputState::wholeReading(const QString &text)
{
    bool ok = false;
    const qint64 value = text.section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    return ok ? value : 0;
}

QString TemplateCustomInputState::text() const
{
    return controller_ ? controller_->text() : QString();
}

bool TemplateCustomInputState::isMin() const
{
    return text().isEmpty() || decimalReading(text()) <= min_;
}

bool TemplateCustomInputState::isMax() const
{
    return !text().isEmpty() && decimalReading(text()) >= max_;
}

// Steps never fail: an empty or unreadable text starts at the minimum, a whole-number cell holding a
// fraction goes to the next whole number, and no step leaves the bounds.
std::optional<QString> TemplateCustomInputState::step(int direction) const
{
    const std::optional<double> value = parsed(text());
    if (kind_ == Kind::whole) {
        const qint64 low = qint64(std::ceil(min_));
        const qint64 high = qint64(std::floor(max_));
        if (!value)
            return QString::number(low);
        const qint64 next = direction > 0 ? qint64(std::floor(*value)) + 1 : qint64(std::ceil(*value)) - 1;
        return QString::number(std::clamp(next, low, std::max(low, high)));
    }
    const qint64 low = cents(min_);
    const qint64 high = cents(max_);
    const qint64 next = value ? cents(*value) + direction : low;
    return QString::number(double(std::clamp(next, low, std::max(low, high))) / 100, 'f', 2);
}

bool TemplateCustomInputState::add()
{
    return !isMax() && stepBy(1);
}

bool TemplateCustomInputState::minus()
{
    return !isMin() && stepBy(-1);
}

bool TemplateCustomInputState::stepBy(int direction)
{
    if (!controller_)
        return false;
    const std::optional<QString> next = step(direction);
    const bool changed = next && *next != text();
    if (next)
        controller_->setText(*next);
    if (rebuild)
        rebuild();
    onChange();
    return changed;
}

QString TemplateCustomInputState::checkedText(Kind kind, const QString &text, double min, double max)
{
    if (kind == Kind::whole)
        return DeviceSetInputRules::leaveInt(text, int(min), int(max));
    return DeviceSetInputRules::leaveDouble(text, min, max);
}

bool TemplateCustomInputState::checkInputRange()
{
    if (!controller_)
        return false;
    const QString checked = checkedText(kind_, text(), min_, max_);
    if (checked == text())
        return false;
    controller_->setText(checked);
    return true;
}

void TemplateCustomInputState::focusNodeChange(bool hasFocus)
{
    guard_.reset();
    if (hasFocus)
        return;
    if (checkInputRange() && rebuild)
        rebuild();
    if (onChange_)
        onChange_();
}

// Characters the cell never takes go first; the separators stay for the guard to judge, so that the digits
// around one the cell does not take never join: "30.5" in a whole-number cell would read 305, "2.5,3" in a
// decimal one 2.53. A "," is a decimal mark as much as a ".": dropped, "2,5" read 25.
QString TemplateCustomInputState::filter(const QString &typed) const
{
    static const QRegularExpression notNumber(QStringLiteral("[^0-9.,]"));
    QString put = typed;
    put.remove(notNumber);
    const BNSeparatorGuard::Result guarded = guard_.apply(text(), put);
    if (guarded.refusal == BNSeparatorGuard::Refusal::separator && kind_ == Kind::whole && onRefusedSeparator)
        onRefusedSeparator();
    if (kind_ == Kind::whole)
        return guarded.text;
    return BNNumInputFormatter::formatEditUpdate({}, {guarded.text, int(guarded.text.size())}).text;
}

void TemplateCustomInputState::onChange()
{
    if (onChange_ && !text().isEmpty() && decimalReading(text()) != 0)
        onChange_();
}
