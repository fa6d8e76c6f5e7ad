#include "vevuzevido/views/edit_views/edit_text_decoration.h"

#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>

void EditTextDecoration::configure(EditTextDecorationArgs args)
{
    const bool same = content() && args.bold == args_.bold && args.italic == args_.italic &&
                      args.through == args_.through && args.underline == args_.underline &&
                      args.invert == args_.invert && args.showInvert == args_.showInvert;
    args_ = std::move(args);
    if (same)
        return;
    const MivoraTheme &theme = MivoraTheme::instance();
    const struct {
        const char *icon;
        bool on;
    } buttons[] = {{"ic_font_bold", args_.bold},
                   {"ic_font_italic", args_.italic},
                   {"ic_font_under", args_.underline},
                   {"ic_font_del", args_.through},
                   {"ic_font_revert", args_.invert}};
    auto *bar = new QWidget;
    bar->setFixedHeight(kBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    QPointer<EditTextDecoration> self(this);
    const int count = args_.showInvert ? 5 : 4;
    for (int index = 0; index < count; ++index) {
        const QString icon = QString::fromLatin1(buttons[index].icon);
        LabelButtonOptions options;
        options.icon = EditIcons::pixmap(icon, kIconSize);
        options.selectIcon = EditIcons::pixmap(icon + QStringLiteral("_selected"), kIconSize);
        options.selected = buttons[index].on;
        options.color = theme.panelBackgroundColor;
        options.selectedColor = theme.selectedBackgroundColor;
        options.height = kBarHeight;
        options.radius = 5;
        options.onPressed = [self, index] {
            if (self)
                self->tap(index);
        };
        row->addWidget(new LabelButton(options), 1);
    }
    setContent(bar);
}

void EditTextDecoration::tap(int index)
{
    if (args_.onTap)
        args_.onTap(index);
}
