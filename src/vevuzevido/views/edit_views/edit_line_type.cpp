/*
 * Builds the line style drop-down, with pictures in place of text on both the button and the menu
 * rows. configure remakes it only when the index or disabled state changes; a chosen row goes
 * through pick, which checks the range and calls the owner's latest callback.
 */
#include "vevuzevido/views/edit_views/edit_line_type.h"

#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/fluent_menu_flyout_item.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"

#include <QLabel>
#include <QVBoxLayout>

namespace edit_line_type_detail {

constexpr QRgb kFace = 0xFFF7F7F9;
constexpr QRgb kDisabledFace = 0xFFEEEEEE;
constexpr QRgb kBorder = 0xFFEFEEEE;

// Returns a label without a parent, so whoever receives it has to place it. Disabled pictures are
// recoloured grey; an invalid QColor leaves the picture's own colours.
QLabel *picture(int index, bool disabled)
{
    auto *label = new QLabel;
    label->setPixmap(EditIcons::pixmap(QStringLiteral("line_type_%1").arg(index), EditLineType::kPictureWidth,
                                       EditLineType::kPictureHeight,
                                       disabled ? QColor::fromRgba(EditIcons::kDisabledColor) : QColor()));
    return label;
}

} // namespace edit_line_type_detail

void EditLineType::configure(EditLineTypeArgs args)
{
    using namespace edit_line_type_detail;
    // The callback is not compared but is still stored below, so a kept drop-down calls the newest
    // one.
    const bool same = content() && args.index == args_.index && args.disabled == args_.disabled;
    args_ = std::move(args);
    if (same)
        return;
    QVBoxLayout *layout = nullptr;
    QWidget *box = columnBox(layout, osTr(QStringLiteral("shape_style")));
    QPointer<EditLineType> self(this);
    CustomDropdownButton::Options options;
    options.height = 32;
    options.buttonInsets = QMargins(10, 0, 6, 0);
    // Clamping gives the button a picture for an index out of range: 7 shows picture 4 and -1
    // shows picture 0.
    options.titleView = picture(std::clamp(args_.index, 0, kStyles - 1), args_.disabled);
    FluentMenuRows rows;
    QStringList items;
    for (int index = 0; index < kStyles; ++index) {
        auto row = FluentMenuFlyoutItem::create(QString(), [self, index] {
            if (self)
                self->pick(index);
        });
        row->selected = index == args_.index;
        // Each call makes a new label, and the index is captured by value because the function
        // outlives this loop.
        row->textView = [index] { return picture(index, false); };
        rows.append(row);
        // The entries are the plain digits "0" to "4", one for each menu row in the same order.
        items.append(QString::number(index));
    }
    options.items = items;
    options.menuItems = rows;
    options.disabled = args_.disabled;
    // Copied to a local so that the background function holds the value itself and does not depend
    // on this row's lifetime.
    const bool disabled = args_.disabled;
    options.background = [disabled](const ButtonStates &) { return QColor::fromRgba(disabled ? kDisabledFace : kFace); };
    options.shape = [](const ButtonStates &) -> std::optional<ButtonShape> {
        return ButtonShape{5, 1, QColor::fromRgba(kBorder)};
    };
    dropdown_ = new CustomDropdownButton(options);
    dropdown_->setFixedHeight(int(options.height));
    layout->addWidget(dropdown_);
    setContent(box);
}

void EditLineType::pick(int index)
{
    // The stored index stays as it was; the button's picture changes once the owner configures the
    // row with the new index.
    if (!args_.disabled && args_.onChanged && index >= 0 && index < kStyles)
        args_.onChanged(index);
}
