#include "vevuzevido/views/edit_views/code_text_position.h"

#include "design/bn_palette.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LabelButton *CodeTextPosition::buildButton(const QString &icon, std::function<void()> onTap,
                                           const QString &selectedIcon, bool selected)
{
    const MivoraTheme &theme = MivoraTheme::instance();
    LabelButtonOptions options;
    options.icon = EditIcons::pixmap(icon, kIconSize);
    options.selectIcon = EditIcons::pixmap(selectedIcon, kIconSize);
    options.disabledIcon = EditIcons::pixmap(icon, kIconSize, kIconSize, QColor::fromRgba(EditIcons::kDisabledColor));
    options.selected = selected;
    options.selectedColor = theme.selectedBackgroundColor;
    options.radius = 5;
    options.height = kHeight;
    options.onPressed = std::move(onTap);
    return new LabelButton(options);
}

void CodeTextPosition::configure(LvBarcodeTextPosition position, std::function<void(LvBarcodeTextPosition)> onChanged)
{
    onChanged_ = std::move(onChanged);
    if (content() && position_ == position)
        return;
    position_ = position;
    QVBoxLayout *column = nullptr;
    QWidget *box = columnBox(column, osTr(QStringLiteral("barcode_text_position")));
    auto *bar = new QWidget;
    bar->setFixedHeight(kHeight);
    BNPalette::fill(bar, MivoraTheme::instance().panelBackgroundColor);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<CodeTextPosition> self(this);
    const struct {
        const char *icon;
        LvBarcodeTextPosition position;
    } segments[] = {{"ic_bar_up", LvBarcodeTextPosition::bottom},
                    {"ic_bar_bottom", LvBarcodeTextPosition::top},
                    {"ic_bar_empty", LvBarcodeTextPosition::none}};
    for (const auto &segment : segments) {
        const QString icon = QString::fromLatin1(segment.icon);
        const LvBarcodeTextPosition value = segment.position;
        row->addWidget(buildButton(
                           icon,
                           [self, value] {
                               if (self)
                                   self->tap(value);
                           },
                           icon + QStringLiteral("_selected"), value == position),
                       1);
    }
    column->addWidget(bar);
    setContent(box);
}

void CodeTextPosition::tap(LvBarcodeTextPosition position)
{
    if (onChanged_)
        onChanged_(position);
}
