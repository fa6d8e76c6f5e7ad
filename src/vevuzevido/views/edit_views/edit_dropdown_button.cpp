/*
 * Builds a titled drop-down and passes picks on to the owner. Unchanged arguments keep the
 * existing control.
 */
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"

#include "fluent_controls/label_dropdown_button.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"

#include <QVBoxLayout>

void EditDropdownButton::configure(EditDropdownButtonArgs args)
{
    // The equality operator skips onChanged, so the arguments are stored even when equal: pick
    // then calls the newest callback.
    const bool same = content() && args == args_;
    args_ = std::move(args);
    if (same)
        return;
    QVBoxLayout *layout = nullptr;
    QWidget *box = columnBox(layout, args_.title);
    QPointer<EditDropdownButton> self(this);
    // Without a value the first entry is shown; items.value(0) yields an empty string for an empty
    // list instead of failing.
    dropdown_ = new LabelDropdownButton(args_.value.value_or(args_.items.value(0)), EditBaseFrame::contentStyle(),
                                        args_.items, args_.menuConstraints, [self](int index) {
                                            if (self)
                                                self->pick(index);
                                        });
    dropdown_->setDisabled(args_.disabled);
    dropdown_->setFixedHeight(kHeight);
    layout->addWidget(dropdown_);
    setContent(box);
}

void EditDropdownButton::pick(int index)
{
    if (!args_.disabled && args_.onChanged && index >= 0 && index < args_.items.size())
        args_.onChanged(index);
}
