#include "vevuzevido/views/tabs/top_tab_file_button.h"

#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/fluent_menu_flyout_separator.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/tabs/tab_bar_kit.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QVBoxLayout>

namespace top_tab_file_button_detail {

constexpr int kTextSize = 13;

std::shared_ptr<FluentMenuFlyoutSeparator> separator()
{
    auto line = FluentMenuFlyoutSeparator::create();
    line->color = MivoraTheme::instance().dividerColor;
    line->padding = QMargins(0, 2, 0, 2);
    return line;
}

} // namespace top_tab_file_button_detail

using namespace top_tab_file_button_detail;

TopTabFileButton::TopTabFileButton(QWidget *parent) : LabelComponent(parent) {}

FluentMenuRows TopTabFileButton::items(MivoraController &controller, const QStringList &recent, QWidget *context)
{
    QPointer<MivoraController> c = &controller;
    QPointer<QWidget> anchor = context;
    const auto item = [c](const char *key, std::function<void(MivoraController &)> action) {
        return FluentMenuFlyoutItem::create(osTr(QString::fromLatin1(key)), [c, action] {
            if (c)
                action(*c);
        });
    };
    FluentMenuRows rows{
        item("menu_new", [](MivoraController &m) { m.onFileNewLabel(); }),
        item("menu_opne", [](MivoraController &m) { m.onFileOpen(); }),
        item("menu_save", [](MivoraController &m) { m.onFileSave(); }),
    };
    auto saveAs = FluentMenuFlyoutSubItem::create(osTr(QStringLiteral("menu_save_as")), [item] {
        FluentMenuRows kinds;
        int index = 0;
        for (const char *key : {"menu_save_as_local", "menu_save_as_cloud", "menu_save_as_jpg", "menu_save_as_png",
                                "menu_save_as_pdf"}) {
            kinds.append(item(key, [index](MivoraController &m) { m.onFileSaveAs(index); }));
            ++index;
        }
        return kinds;
    });
    saveAs->trailing = QIcon(EditIcons::pixmap(QStringLiteral("ic_list_more.png"), kSubIconSize));
    rows.append(saveAs);
    if (!recent.isEmpty()) {
        auto opened = FluentMenuFlyoutSubItem::create(osTr(QStringLiteral("menu_recently_opened")), [c, recent] {
            FluentMenuRows titles;
            for (int i = 0; i < recent.size(); ++i) {
                auto entry = FluentMenuFlyoutItem::create(recent[i], [c, i] {
                    if (c)
                        c->onFileRecentlyOpened(i);
                });
                entry->leading = QIcon(EditIcons::pixmap(QStringLiteral("label_template.png"), kSubIconSize));
                titles.append(entry);
            }
            return titles;
        });
        opened->trailing = saveAs->trailing;
        rows.append(opened);
    }
    rows.append(separator());
    rows.append(item("menu_print", [anchor](MivoraController &m) { m.onFilePrint(anchor); }));
    rows.append(separator());
    rows.append(item("menu_label_set", [](MivoraController &m) { m.onFileLabelSettings(); }));
    rows.append(item("menu_options", [](MivoraController &m) { m.onFileOptions(); }));
    rows.append(separator());
    rows.append(item("menu_exit", [](MivoraController &m) { m.onFileExit(); }));
    return rows;
}

void TopTabFileButton::open()
{
    if (!controller || !target_)
        return;
    QPointer<TopTabFileButton> self(this);
    // The titles are asked for at every opening, so the menu lists what was saved meanwhile.
    controller->builderRecentlyOpened().then(this, [self](const QStringList &recent) {
        if (!self || !self->controller)
            return;
        ShowFlyoutParams params;
        params.items = items(*self->controller, recent, self);
        params.position = self->button_->mapToGlobal(QPoint(self->button_->width() / 2, self->button_->height()));
        params.menuConstraints = BoxConstraints::tightWidth(kMenuWidth);
        self->lastMenu_ = self->target_->showFlyout(params);
    });
}

void TopTabFileButton::bBuild(const MivoraTheme &, MivoraController &)
{
    if (target_)
        return;
    LabelButtonOptions options;
    options.icon = EditIcons::pixmap(QStringLiteral("ic_file"), kIconSize);
    options.text = osTr(QStringLiteral("tbar_file"));
    options.textStyle = BNTextStyle{QColor::fromRgba(tab_bar_kit::kDarkGreyText), kTextSize, 400, std::nullopt};
    options.direction = Qt::Vertical;
    options.spacing = 4;
    options.padding = QMargins(14, 8, 14, 8);
    options.onPressed = [this] { open(); };
    button_ = new LabelButton(options);
    target_ = new CustomFlyoutTargetBuilder([this](CustomFlyoutTargetBuilder &) { return button_; }, {}, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(target_, 0, Qt::AlignCenter);
}
