#include "vevuzevido/views/edit_views/edit_number_box.h"

#include "vevuzevido/views/edit_views/edit_base_view.h"

#include <QVBoxLayout>

namespace edit_number_box_detail {

// Whether two argument sets differ in what the box is made with (not in value or limits).
bool sameLook(const EditNumberBoxArgs &a, const EditNumberBoxArgs &b)
{
    return a.title == b.title && a.unit == b.unit && a.integer == b.integer && a.smallChange == b.smallChange &&
           a.largeChange == b.largeChange && a.precision == b.precision && a.enabled == b.enabled &&
           a.minimum.has_value() == b.minimum.has_value() && (!a.minimum || (*a.minimum < 0) == (*b.minimum < 0)) &&
           a.direction == b.direction && a.width == b.width && a.height == b.height && a.titleStyle == b.titleStyle &&
           a.titleGap == b.titleGap && a.wholeNumbersHint == b.wholeNumbersHint;
}

} // namespace edit_number_box_detail

EditNumberBox::EditNumberBox(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void EditNumberBox::configure(EditNumberBoxArgs args)
{
    const bool rebuild = !numberBox_ || !edit_number_box_detail::sameLook(args_, args);
    args_ = std::move(args);
    if (rebuild) {
        rebuildBox();
        return;
    }
    FluentNumberBox::Options options = box()->options();
    options.value = args_.value;
    options.min = args_.minimum;
    options.max = args_.maximum;
    box()->setOptions(std::move(options));
}

void EditNumberBox::rebuildBox()
{
    if (numberBox_) {
        numberBox_->hide();
        numberBox_->deleteLater();
    }
    LabelNumberBox::Options options;
    options.width = args_.width;
    options.height = args_.height;
    options.value = args_.value;
    options.integer = args_.integer;
    options.min = args_.minimum;
    options.max = args_.maximum;
    options.smallChange = args_.smallChange;
    options.largeChange = args_.largeChange;
    options.precision = args_.integer ? 0 : args_.precision;
    options.enabled = args_.enabled;
    options.unit = args_.unit;
    options.unitStyle = EditBaseFrame::unitStyle();
    options.style = EditBaseFrame::contentStyle();
    options.label = args_.title;
    options.labelStyle = args_.titleStyle.value_or(EditBaseFrame::labelStyle());
    options.labelMargin = args_.direction == Qt::Vertical ? QMargins(0, 0, 0, args_.titleGap)
                                                          : QMargins(0, 0, args_.titleGap, 0);
    options.direction = args_.direction;
    options.wholeNumbersHint = args_.wholeNumbersHint;
    // The callbacks of the latest build answer, whichever build made the box.
    QPointer<EditNumberBox> self(this);
    // A callback may rebuild the panel, which configures the box again and replaces the very callback
    // that is running; each runs from a copy so its captures outlive the call.
    options.onChanged = [self](FluentNumberBox::Value value) {
        if (self && self->args_.onChange)
            std::function(self->args_.onChange)(value);
    };
    options.onSubmitted = [self](FluentNumberBox::Value value) {
        if (self && self->args_.onSubmitted)
            std::function(self->args_.onSubmitted)(value);
    };
    options.onFocusLost = [self](FluentNumberBox::Value value) -> FluentNumberBox::Value {
        if (self && self->args_.onCommit)
            return std::function(self->args_.onCommit)(value);
        return std::nullopt;
    };
    numberBox_ = new LabelNumberBox(std::move(options), this);
    layout()->addWidget(numberBox_);
    updateGeometry();
}

// A box made again is shown by the layout's queued show; until then a bar measuring its room (the editor's top
// bar after a new language) would count it as empty, so the box is as large as its field shown or not.
QSize EditNumberBox::sizeHint() const
{
    return numberBox_ ? numberBox_->sizeHint() : QWidget::sizeHint();
}

QSize EditNumberBox::minimumSizeHint() const
{
    return numberBox_ ? numberBox_->minimumSizeHint() : QWidget::minimumSizeHint();
}
