#include "views/template/custom/template_custom_input.h"

#include "app/utils/unit_util.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

TemplateCustomCellArgs cellArgs(double min, double max, bool showUnit, const QString &title, const QString &hint,
                                int maxLength, BNTextController *controller, std::function<void()> onChange)
{
    return {min, max, showUnit, title, hint, maxLength, controller, std::move(onChange)};
}

} // namespace

TemplateCustomInputInt::TemplateCustomInputInt(qint64 min, qint64 max, bool showUnit, const QString &title,
                                               const QString &hint, int maxLength, BNTextController *controller,
                                               std::function<void()> onChange, QWidget *parent)
    : TemplateCustomNumberCell(
          TemplateCustomInputState::Kind::whole,
          cellArgs(double(min), double(max), showUnit, title, hint, maxLength, controller, std::move(onChange)), parent)
{
}

TemplateCustomInputDouble::TemplateCustomInputDouble(double min, double max, const QString &title, const QString &hint,
                                                     int maxLength, BNTextController *controller,
                                                     std::function<void()> onChange, QWidget *parent)
    : TemplateCustomNumberCell(TemplateCustomInputState::Kind::decimal,
                               cellArgs(min, max, true, title, hint, maxLength, controller, std::move(onChange)),
                               parent)
{
}

TemplateCustomInput::TemplateCustomInput(double min, double max, int inchMaxLength, int mmMaxLength,
                                         BNTextController *controller, const QString &title, const QString &hint,
                                         std::function<void()> onChange, QWidget *parent)
    : QWidget(parent)
{
    if (UnitUtil::isInch())
        cell_ = new TemplateCustomInputDouble(min, max, title, hint, inchMaxLength, controller, std::move(onChange),
                                               this);
    else
        cell_ = new TemplateCustomInputInt(qint64(std::trunc(min)), qint64(std::trunc(max)), true, title, hint,
                                            mmMaxLength, controller, std::move(onChange), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cell_);
}
