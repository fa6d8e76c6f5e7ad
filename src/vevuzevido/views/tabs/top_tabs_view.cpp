#include "vevuzevido/views/tabs/top_tabs_view.h"

#include "design/bn_text_fit.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_keyed_widget.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/tabs/tab_bar_kit.h"
#include "vevuzevido/views/tabs/top_tab_file_button.h"
#include "vevuzevido/views/widgets/label_divider.h"
#include "vevuzevido/views/widgets/scroll_tab_bar.h"

#include <QGridLayout>
#include <QPainter>
#include <QtMath>

namespace top_tabs_view_detail {

using Box = TopTabsGeometry::Box;

constexpr int kLabelSize = 12;
constexpr int kBoxGap = 8;

// One strip button: its text key, pictures, the tooltip's shortcut and description, and whether it
// opens a group.
struct Item {
    const char *key;
    const char *icon;
    const char *disabledIcon;
    const char *shortcut;
    const char *tip;
    bool groupStart;
};

constexpr Item kItems[] = {
    {"tbar_new", "ic_file_add", nullptr, "Ctrl+N", "tip_new", true},
    {"tbar_open", "ic_file_open", nullptr, "Ctrl+O", "tip_open", false},
    {"tbar_save", "ic_file_save", nullptr, "Ctrl+S", "tip_save", false},
    {"tbar_print", "ic_file_print", nullptr, "Ctrl+P", "tip_print", false},
    {"tbar_undo", "ic_edit_retreat", "ic_edit_retreat_disable", "Ctrl+Z", "tip_undo", true},
    {"tbar_redo", "ic_edit_forward", "ic_edit_forward_disable", "Ctrl+Y", "tip_redo", false},
    {"tbar_cut", "ic_edit_cutting.png", "ic_edit_cutting_disable.png", "Ctrl+X", "tip_cut", true},
    {"tbar_copy", "ic_edit_copy.png", "ic_edit_copy_disable.png", "Ctrl+C", "tip_copy", false},
    {"tbar_paste", "ic_edit_affix.png", "ic_edit_affix_disable.png", "Ctrl+V", "tip_paset", false},
    {"tbar_delete", "ic_edit_delete.png", "ic_edit_delete_disable.png", "Delete/Backspace", "tip_delete", false},
    {"tbar_label_set", "ic_label_setting.png", nullptr, nullptr, "tip_label_set", true},
    {"tbar_label_rotate", "ic_label_rotate", nullptr, nullptr, "tip_label_rotate", false},
    {"tbar_var", "ic_edit_variate.png", nullptr, nullptr, nullptr, true},
    {"tbar_data_source", "ic_edit_data_add.png", nullptr, nullptr, nullptr, false},
};

LabelDivider *divider(int left = 0, int right = 0)
{
    LabelDividerOptions options;
    options.length = TopTabsView::kDividerHeight;
    options.color = MivoraTheme::instance().dividerColor;
    options.margin = QMargins(left, 0, right, 0);
    return new LabelDivider(options);
}

BNTextStyle labelStyle()
{
    return BNTextStyle{QColor::fromRgba(tab_bar_kit::kDarkGreyText), kLabelSize, 400, std::nullopt};
}

} // namespace top_tabs_view_detail

using namespace top_tabs_view_detail;

TopTabsView::TopTabsView(QWidget *parent, bool isLinkDataSource)
    : LabelComponent(parent), isLinkDataSource_(isLinkDataSource)
{
}

void TopTabsView::setLinkDataSource(bool linked)
{
    isLinkDataSource_ = linked;
    if (strip_)
        build();
}

LabelButton *TopTabsView::button(const QString &key) const
{
    tab_bar_kit::ButtonSlot *slot = slots_.value(key);
    return slot ? slot->button() : nullptr;
}

QWidget *TopTabsView::geometryBoxes()
{
    auto *boxes = new QWidget;
    auto *grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kGroupMargin);
    grid->setVerticalSpacing(kBoxGap / 2);
    const struct {
        Box box;
        int row, column;
    } places[] = {{Box::x, 0, 0}, {Box::width, 1, 0}, {Box::y, 0, 1}, {Box::height, 1, 1}, {Box::angle, 0, 2}};
    for (const auto &place : places) {
        auto *box = new EditNumberBox;
        boxes_.insert(place.box, box);
        if (place.box == Box::angle)
            grid->addWidget(box, 0, 2, 2, 1, Qt::AlignBottom | Qt::AlignLeft);
        else
            grid->addWidget(box, place.row, place.column);
    }
    return boxes;
}

void TopTabsView::makeStrip(MivoraController &controller)
{
    QList<QWidget *> children;
    children.append(divider());
    for (const Item &item : kItems) {
        const QString key = QString::fromLatin1(item.key);
        if (key == QLatin1String("tbar_var")) {
            children.append(divider(kGroupMargin, 0));
            children.append(geometryBoxes());
            children.append(divider(kGroupMargin, kGroupMargin));
        } else if (item.groupStart && key != QLatin1String("tbar_new")) {
            children.append(divider());
        }
        auto *slot = new tab_bar_kit::ButtonSlot;
        slots_.insert(key, slot);
        if (key == QLatin1String("tbar_print"))
            MivoraKeyedWidget::assign(slot, controller.printAnchorKey);
        if (key == QLatin1String("tbar_data_source")) {
            dataSource_ = new CustomFlyoutTargetBuilder([slot](CustomFlyoutTargetBuilder &) { return slot; }, {});
            children.append(dataSource_);
        } else {
            children.append(slot);
        }
    }
    auto *end = new QWidget;
    end->setFixedWidth(kEndGap);
    children.append(end);
    file_ = new TopTabFileButton;
    // Undo and redo follow the history, which is recorded after the notification that rebuilt the bar.
    QPointer<TopTabsView> self(this);
    connect(&controller, &InfiniteCanvasController::historyChanged, this, [self] {
        if (self)
            self->build();
    }, Qt::QueuedConnection);
    strip_ = new ScrollTabBar(Qt::Horizontal, children, file_, this);
    // Every command shows without scrolling, by dropping the captions where they do not fit.
    strip_->strip()->setProperty(BNTextFit::kControlsInView, true);
    strip_->setGeometry(rect().adjusted(0, 0, 0, -1));
    strip_->show();
}

// The strip's buttons carry their captions and tooltips: a new language makes the strip again.
void TopTabsView::retranslate()
{
    delete strip_;
    strip_ = nullptr;
    build();
}

void TopTabsView::bBuild(const MivoraTheme &, MivoraController &controller)
{
    if (!strip_)
        makeStrip(controller);
    setButtons(controller);
    // The boxes' captions take room too: they are set before the strip is measured.
    setBoxes(controller);
    if (needsCompact() != compact_) {
        compact_ = !compact_;
        setButtons(controller);
    }
}

void TopTabsView::setButtons(MivoraController &controller)
{
    QPointer<MivoraController> c = &controller;
    QPointer<TopTabsView> self(this);
    const bool selected = controller.hasSelection();
    const auto enabledOf = [&](const QString &key) {
        if (key == QLatin1String("tbar_undo"))
            return controller.nodesStack.canUndo();
        if (key == QLatin1String("tbar_redo"))
            return controller.nodesStack.canRedo();
        if (key == QLatin1String("tbar_cut") || key == QLatin1String("tbar_copy") || key == QLatin1String("tbar_delete"))
            return selected;
        if (key == QLatin1String("tbar_paste"))
            return controller.hasCopy();
        return true;
    };
    const auto actionOf = [c, self, this](const QString &key) -> std::function<void()> {
        const auto on = [c](std::function<void(MivoraController &)> f) -> std::function<void()> {
            return [c, f] {
                if (c)
                    f(*c);
            };
        };
        if (key == QLatin1String("tbar_new"))
            return on([](MivoraController &m) { m.onFileNewLabel(); });
        if (key == QLatin1String("tbar_open"))
            return on([](MivoraController &m) { m.onFileOpen(); });
        if (key == QLatin1String("tbar_save"))
            return on([](MivoraController &m) { m.onFileSave(); });
        if (key == QLatin1String("tbar_print")) {
            QPointer<QWidget> anchor = slots_.value(key);
            return on([anchor](MivoraController &m) { m.onFilePrint(anchor); });
        }
        if (key == QLatin1String("tbar_undo"))
            return on([](MivoraController &m) { m.onTBartUndo(); });
        if (key == QLatin1String("tbar_redo"))
            return on([](MivoraController &m) { m.onTBarRedo(); });
        if (key == QLatin1String("tbar_cut"))
            return on([](MivoraController &m) { m.cut(m.selection()); });
        if (key == QLatin1String("tbar_copy"))
            return on([](MivoraController &m) { m.copy(m.selection()); });
        if (key == QLatin1String("tbar_paste"))
            return on([](MivoraController &m) { m.paste(); });
        if (key == QLatin1String("tbar_delete"))
            return on([](MivoraController &m) { m.deleteSelection(); });
        if (key == QLatin1String("tbar_label_set"))
            return on([](MivoraController &m) { m.onTBarLabelSetting(); });
        if (key == QLatin1String("tbar_label_rotate")) {
            return on([](MivoraController &m) {
                m.onTBarLabelRotate();
                // The tab's template record follows the turned label.
                if (const auto host = m.config->activeHost())
                    host->templateSettingsChange(m);
            });
        }
        if (key == QLatin1String("tbar_var")) {
            return on([self](MivoraController &m) { m.onTBarVariable(self); });
        }
        QPointer<QWidget> anchor = dataSource_;
        return on([self, anchor](MivoraController &m) { m.onTBarAddDataSource(self, anchor); });
    };

    const BNTextStyle captionStyle{QColor::fromRgba(tab_bar_kit::kDarkGreyText), kTextSize, 400, std::nullopt};
    captionsWidth_ = 0;
    for (const Item &item : kItems) {
        const QString key = QString::fromLatin1(item.key);
        const bool enabled = enabledOf(key);
        const QString caption = osTr(key);
        const int margin = item.groupStart ? kGroupMargin : kButtonMargin;
        // With its caption a button is as wide as the caption, and stands at its whole margin.
        captionsWidth_ += std::max(0, qCeil(BNTextPainter::measure(caption, captionStyle, QWIDGETSIZE_MAX, 1).width()) -
                                          kIconSize) +
                          margin - margin / 2;
        LabelButtonOptions options;
        options.icon = EditIcons::pixmap(QString::fromLatin1(item.icon), kIconSize);
        if (item.disabledIcon)
            options.disabledIcon = EditIcons::pixmap(QString::fromLatin1(item.disabledIcon), kIconSize);
        if (key == QLatin1String("tbar_data_source")) {
            options.selectIcon = EditIcons::pixmap(QStringLiteral("ic_edit_data_link.png"), kIconSize);
            options.selected = isLinkDataSource_;
        }
        if (!compact_)
            options.text = caption;
        options.textStyle = captionStyle;
        options.disabledTextStyle =
            BNTextStyle{QColor::fromRgba(tab_bar_kit::kLightGreyText), kTextSize, 400, std::nullopt};
        options.direction = Qt::Vertical;
        options.spacing = 4;
        options.padding = QMargins(4, 4, 4, 4);
        // Without captions the icons stand closer, so that the whole bar fits a small window.
        options.margin = QMargins(compact_ ? margin / 2 : margin, 0, 0, 0);
        options.disabled = !enabled;
        options.disabledColor = QColor(Qt::transparent);
        options.tooltip = tab_bar_kit::tooltip(caption, item.shortcut ? QString::fromLatin1(item.shortcut) : QString(),
                                               item.tip ? osTr(QString::fromLatin1(item.tip)) : QString());
        options.onPressed = actionOf(key);
        slots_.value(key)->set(options);
    }

}

bool TopTabsView::needsCompact() const
{
    if (!strip_ || width() <= 0)
        return false;
    const int shown = strip_->sizeHint().width();
    return (compact_ ? shown + captionsWidth_ : shown) > width();
}

void TopTabsView::setBoxes(MivoraController &controller)
{
    QPointer<MivoraController> c = &controller;
    const LabelUnit &unit = controller.unit;
    const struct {
        Box box;
        const char *label;
    } labels[] = {{Box::x, "tbar_x_axis"},
                  {Box::width, "tbar_width"},
                  {Box::y, "tbar_y_axis"},
                  {Box::height, "tbar_height"},
                  {Box::angle, "tbar_rotate_angle"}};
    for (const auto &entry : labels) {
        const Box box = entry.box;
        const TopTabsGeometry::Limits limits = TopTabsGeometry::limits(controller, box);
        EditNumberBoxArgs args;
        args.title = osTr(QString::fromLatin1(entry.label));
        args.titleStyle = labelStyle();
        args.direction = box == Box::angle ? Qt::Vertical : Qt::Horizontal;
        args.width = kBoxWidth;
        args.height = kBoxHeight;
        args.value = TopTabsGeometry::value(controller, box);
        args.minimum = limits.minimum;
        args.maximum = limits.maximum;
        args.unit = box == Box::angle ? QStringLiteral("°") : unit.name();
        args.smallChange = unit.smallChange;
        args.largeChange = unit.largeChange;
        args.precision = unit.precision;
        args.enabled = TopTabsGeometry::enabled(controller, box);
        args.onChange = [c, box](FluentNumberBox::Value value) {
            if (c)
                TopTabsGeometry::change(*c, box, value);
        };
        args.onCommit = [c, box](FluentNumberBox::Value value) -> FluentNumberBox::Value {
            return c ? TopTabsGeometry::commit(*c, box, value) : std::nullopt;
        };
        boxes_.value(box)->configure(std::move(args));
    }
    // Their row's size, which the strip's measure keeps, follows boxes made again (new captions) now
    // instead of at the layouts' queued requests.
    boxes_.first()->parentWidget()->updateGeometry();
}

void TopTabsView::resizeEvent(QResizeEvent *event)
{
    LabelComponent::resizeEvent(event);
    if (!strip_)
        return;
    strip_->setGeometry(rect().adjusted(0, 0, 0, -1));
    if (needsCompact() != compact_)
        build();
}

void TopTabsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tab_bar_kit::paintGround(painter, rect(), Qt::BottomEdge);
}
