#include "vevuzevido/views/edit_views/edit_text_alignment.h"

#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>

namespace edit_text_alignment_detail {

QString iconName(NodeTextAlign align)
{
    switch (align) {
    case NodeTextAlign::center:
        return QStringLiteral("ic_align_center");
    case NodeTextAlign::right:
        return QStringLiteral("ic_align_right");
    case NodeTextAlign::justify:
        return QStringLiteral("ic_align_divider");
    case NodeTextAlign::tiling:
        return QStringLiteral("ic_align_stretch");
    default:
        return QStringLiteral("ic_align_left");
    }
}

} // namespace edit_text_alignment_detail

QList<NodeTextAlign> EditTextAlignment::offered() const
{
    QList<NodeTextAlign> aligns{NodeTextAlign::left, NodeTextAlign::center, NodeTextAlign::right};
    if (args_.showJustify)
        aligns.append(NodeTextAlign::justify);
    if (args_.showTiling)
        aligns.append(NodeTextAlign::tiling);
    return aligns;
}

void EditTextAlignment::configure(EditTextAlignmentArgs args)
{
    const bool same = content() && args.value == args_.value && args.showJustify == args_.showJustify &&
                      args.showTiling == args_.showTiling;
    args_ = std::move(args);
    if (same)
        return;
    const MivoraTheme &theme = MivoraTheme::instance();
    auto *bar = new QWidget;
    bar->setFixedHeight(kBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<EditTextAlignment> self(this);
    for (NodeTextAlign align : offered()) {
        const QString icon = edit_text_alignment_detail::iconName(align);
        LabelButtonOptions options;
        options.icon = EditIcons::pixmap(icon, kIconSize);
        options.selectIcon = EditIcons::pixmap(icon + QStringLiteral("_selected"), kIconSize);
        options.selected = align == args_.value;
        options.color = theme.panelBackgroundColor;
        options.selectedColor = theme.selectedBackgroundColor;
        options.height = kBarHeight;
        options.radius = 5;
        options.onPressed = [self, align] {
            if (self)
                self->click(align);
        };
        row->addWidget(new LabelButton(options), 1);
    }
    setContent(bar);
}

void EditTextAlignment::click(NodeTextAlign align)
{
    if (align != args_.value && args_.onChanged)
        args_.onChanged(align);
}
