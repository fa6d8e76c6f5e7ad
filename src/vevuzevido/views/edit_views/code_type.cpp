#include "vevuzevido/views/edit_views/code_type.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>

void CodeType::configure(int index, std::function<void(int)> onChange)
{
    onChange_ = std::move(onChange);
    if (content() && index == index_)
        return;
    index_ = index;
    const MivoraTheme &theme = MivoraTheme::instance();
    const char *keys[] = {"general_common", "new_serial", "barcode_time"};
    auto *bar = new QWidget;
    bar->setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<CodeType> self(this);
    for (int tab = 0; tab < 3; ++tab) {
        LabelButtonOptions options;
        options.text = osTr(QString::fromLatin1(keys[tab]));
        options.textAlign = Qt::AlignCenter;
        options.textStyle = BNTextStyle{theme.textColor, 12, 400, std::nullopt};
        options.selectedTextStyle = BNTextStyle{Qt::white, 12, 400, std::nullopt};
        options.selected = tab == index;
        options.color = Qt::white;
        options.selectedColor = theme.primaryColor;
        options.border = BNBorderSide{1, theme.dividerColor};
        const qreal r = 5;
        options.borderRadius = LabelCornerRadii{tab == 0 ? r : 0, tab == 2 ? r : 0, tab == 2 ? r : 0, tab == 0 ? r : 0};
        options.height = kHeight;
        options.onPressed = [self, tab] {
            if (self)
                self->tap(tab);
        };
        row->addWidget(new LabelButton(options), 1);
    }
    setContent(bar);
}

void CodeType::tap(int index)
{
    if (index != index_ && onChange_)
        onChange_(index);
}
