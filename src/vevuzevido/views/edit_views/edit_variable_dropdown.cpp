/*
 * Builds the content source row and its menu, and forwards the choices made there to the callbacks
 * in the arguments. The menu entries and the check box call the pick and toggle methods through a
 * guarded pointer, so a late click on a destroyed row does nothing. Those methods never change the
 * stored arguments: a choice shows only when the owner calls configure again with the new state.
 */
#include "vevuzevido/views/edit_views/edit_variable_dropdown.h"

#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/fluent_menu_flyout_item.h"
#include "fluent_controls/fluent_menu_flyout_separator.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace edit_variable_dropdown_detail {

constexpr int kMarkSize = 16;
constexpr int kTextSize = 14;
constexpr QRgb kDark = 0xFF333333;
constexpr QRgb kLine = 0xFFE5E5E5;
constexpr QRgb kCaption = 0xFF999999;

// A 1-px line across a row 20 high, with an optional caption centred on it.
class CaptionedLine : public QWidget {
public:
    explicit CaptionedLine(QString caption) : caption_(std::move(caption))
    {
        setFixedHeight(EditVariableDropdown::kSeparatorHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int y = height() / 2;
        p.fillRect(QRect(0, y, width(), 1), QColor::fromRgba(kLine));
        if (caption_.isEmpty())
            return;
        QFont font = p.font();
        font.setPixelSize(12);
        p.setFont(font);
        // The added 12 leaves 6 pixels free on either side of the caption. A caption 40 wide gets
        // a box of 52, which starts at 74 in a row 200 wide.
        const int textWidth = p.fontMetrics().horizontalAdvance(caption_) + 12;
        const QRect box((width() - textWidth) / 2, 0, textWidth, height());
        // Painted over the finished line to interrupt it behind the caption, so it has to come
        // after the line and before the text.
        p.fillRect(box, Qt::white);
        p.setPen(QColor::fromRgba(kCaption));
        p.drawText(box, Qt::AlignCenter, caption_);
    }

private:
    QString caption_;
};

std::shared_ptr<FluentMenuFlyoutItem> row(const QString &text, bool selected, std::function<void()> onPressed)
{
    auto item = FluentMenuFlyoutItem::create(text, std::move(onPressed));
    item->selected = selected;
    item->textPixelSize = kTextSize;
    item->textColor = selected ? MivoraTheme::instance().primaryColor : QColor::fromRgba(kDark);
    if (selected)
        item->trailingIcon = QIcon(EditIcons::pixmap(QStringLiteral("ic_list_selected"), kMarkSize, kMarkSize,
                                                     MivoraTheme::instance().primaryColor));
    // Equal minimum and maximum fix the row height at 40, while the width is left to the menu.
    item->constraints = BoxConstraints{0, BoxConstraints::unbounded, EditVariableDropdown::kRowHeight,
                                       EditVariableDropdown::kRowHeight};
    return item;
}

// An empty caption gives a plain separator. Any other caption needs an ordinary item with its own
// view, which has no action and does not close the menu when clicked. Either kind takes up one
// place in the menu rows.
FluentMenuRow separator(const QString &caption)
{
    if (caption.isEmpty())
        return FluentMenuFlyoutSeparator::create();
    auto item = FluentMenuFlyoutItem::create(QString());
    // Makes a new widget at each call, so it holds its own copy of the caption.
    item->textView = [caption] { return new CaptionedLine(caption); };
    item->clickDismiss = false;
    return item;
}

} // namespace edit_variable_dropdown_detail

// A name such as Batch becomes [Batch] when the content is a variable, and an empty name becomes
// [].
QString EditVariableDropdown::faceText(bool isFixed, const QString &name)
{
    return isFixed ? name : QStringLiteral("[") + name + QStringLiteral("]");
}

void EditVariableDropdown::configure(MivoraController *controller, EditVariableDropdownArgs args)
{
    using namespace edit_variable_dropdown_detail;
    controller_ = controller;
    args_ = std::move(args);
    QPointer<EditVariableDropdown> self(this);
    rows_.clear();
    rows_.append(row(osTr(QStringLiteral("general_fixed_content")), args_.isFixed, [self] {
        if (self)
            self->pickFixedContent();
    }));
    // Without a controller or without variables the captioned separator is left out too. The menu
    // then has three rows: fixed content, separator and settings. With three variables it has
    // seven.
    const LvVariableLinks links = controller ? controller->variableLinks : LvVariableLinks();
    if (!links.isEmpty()) {
        rows_.append(separator(osTr(QStringLiteral("tbar_var"))));
        for (int index = 0; index < links.size(); ++index) {
            // The link is tested first so that variable content without a link marks no row.
            const bool selected = !args_.isFixed && args_.link && links[index] == args_.link;
            // The row holds the position and not the link; pickVariable looks it up in the
            // controller's list at the time of the click.
            rows_.append(row(links[index]->variable, selected, [self, index] {
                if (self)
                    self->pickVariable(index);
            }));
        }
    }
    rows_.append(separator(QString()));
    auto settings = row(osTr(QStringLiteral("var_settings")), false, [self] {
        if (self)
            self->pickVariableSettings();
    });
    settings->leading = QIcon(EditIcons::pixmap(QStringLiteral("ic_var_settings"), kMarkSize));
    rows_.append(settings);

    QVBoxLayout *column = nullptr;
    // Sets column through its reference argument, so it has to run before anything is added to
    // column.
    QWidget *box = columnBox(column);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(new EditLabelTitle(osTr(QStringLiteral("tbar_data_source"))));
    titleRow->addStretch(1);
    // The check box concerns the title of a variable, so it is left out for fixed content even
    // when asked for.
    if (args_.showTitleCheckBox && !args_.isFixed) {
        LabelButtonOptions check;
        check.icon = EditIcons::pixmap(QStringLiteral("ic_checkbox_default"), kCheckSize);
        check.selectIcon = EditIcons::pixmap(QStringLiteral("ic_checkbox_selected"), kCheckSize);
        check.selected = args_.variableVisible;
        check.text = osTr(QStringLiteral("var_show_title"));
        check.textStyle = EditBaseFrame::contentStyle();
        check.spacing = 4;
        check.onPressed = [self] {
            if (self)
                self->toggleTitle();
        };
        titleRow->addWidget(new LabelButton(check), 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);
    CustomDropdownButton::Options options;
    options.height = 32;
    options.buttonInsets = QMargins(10, 0, 6, 0);
    options.title = faceText(args_.isFixed, args_.name);
    options.style = EditBaseFrame::contentStyle();
    QStringList items;
    // The visible texts come from menuItems; this list only supplies one empty entry per menu row,
    // separators included, to keep both lists the same length.
    for (qsizetype i = 0; i < rows_.size(); ++i)
        items.append(QString());
    options.items = items;
    options.menuItems = rows_;
    options.menuPadding = QMargins(8, 8, 8, 8);
    // Belongs to the box of this build. A later configure makes another one, so fetch dropdown()
    // again after each build and do not keep the pointer.
    dropdown_ = new CustomDropdownButton(options);
    dropdown_->setFixedHeight(int(options.height));
    column->addWidget(dropdown_);
    setContent(box);
}

void EditVariableDropdown::pickFixedContent()
{
    if (args_.onFixedContent)
        args_.onFixedContent();
}

void EditVariableDropdown::pickVariable(int index)
{
    // The list may have become shorter since the menu was built, so the index is checked against
    // the present one.
    if (!controller_ || index < 0 || index >= controller_->variableLinks.size() || !args_.onVariable)
        return;
    args_.onVariable(controller_->variableLinks[index], index);
}

void EditVariableDropdown::pickVariableSettings()
{
    QPointer<EditVariableDropdown> self(this);
    // Copied now because args_ may be replaced before the timer fires; the callback that runs is
    // the one valid at the click.
    std::function<void()> callback = args_.onVariableSettings;
    QTimer::singleShot(0, this, [self, callback] {
        if (self && callback)
            callback();
    });
}

void EditVariableDropdown::toggleTitle()
{
    // Reports the opposite of the state last configured. As args_ is left alone, two calls without
    // a configure between them report the same value.
    if (args_.onVariableVisibleChange)
        args_.onVariableVisibleChange(!args_.variableVisible);
}
