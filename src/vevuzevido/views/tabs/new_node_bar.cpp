/*
 * Builds a vertical strip of element buttons and hands the chosen NodeCode to the controller.
 * bBuild makes the strip once from kEntries, filling buttons_ and codes_ in step and targets_ for
 * the buttons that open a flyout. Plain buttons call onNewNodeBar at once; the shape menu does so
 * from its rows, and the material and symbol pickers when their flyout's future delivers. A change
 * of language drops the strip and these containers, builds again with a newly measured width, and
 * then emits captionsChanged.
 */
#include "vevuzevido/views/tabs/new_node_bar.h"

#include "design/bn_style.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/entity/mv_material_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/tabs/tab_bar_kit.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_material_dropdown.h"
#include "vevuzevido/views/widgets/scroll_tab_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace new_node_bar_detail {

// Size of the unfold mark and its distance from the right and bottom edges of the button's
// surface.
constexpr int kMarkSize = 8;
constexpr int kMarkRight = 8;
constexpr int kMarkBottom = 4;
constexpr int kShapeIconSize = 16;
constexpr int kShapeTextSize = 13;
constexpr qreal kCaptionSize = 12;
// The caption's inset inside its button, beside the button's rounded corners.
constexpr int kCaptionInset = 2;

// Captions stand on one line, all in one size: the bar is as wide as the language's widest caption.
BNTextStyle captionStyle()
{
    // Used both for measuring in widthFor and for the buttons in bBuild. The two must stay the
    // same, or the measured width would no longer fit the drawn captions.
    return BNTextStyle{QColor::fromRgba(tab_bar_kit::kDarkGreyText), kCaptionSize, 400, std::nullopt};
}

// text is a key for osTr and image a picture name for EditIcons, so neither is shown to the user
// as it stands.
struct Entry {
    NodeCode code;
    const char *text;
    const char *image;
};

// In bar order; path stands for the shape menu.
constexpr Entry kEntries[] = {
    {NodeCode::text, "new_text", "ic_edit_tab_text"},
    {NodeCode::barcode, "new_barcode", "ic_edit_tab_bar"},
    {NodeCode::qrcode, "new_qrcode", "ic_edit_tab_qr"},
    {NodeCode::serialNumber, "new_serial", "ic_edit_tab_serial"},
    {NodeCode::image, "new_image", "ic_edit_tab_img"},
    {NodeCode::path, "new_shape", "ic_edit_tab_shape"},
    {NodeCode::material, "new_material", "ic_edit_tab_material"},
    {NodeCode::datetime, "new_time", "ic_edit_tab_date"},
    {NodeCode::symbol, "new_symbol", "ic_edit_tab_symbol"},
    {NodeCode::table, "new_table", "ic_edit_tab_table.png"},
};

// The shape button carries a small unfold mark in its lower right corner.
class ShapeButton : public LabelButton {
public:
    using LabelButton::LabelButton;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The button is painted first so that the mark lies on top of it.
        LabelButton::paintEvent(event);
        QPainter painter(this);
        const QRect surface = surfaceRect();
        // QRect::right() and bottom() name the last pixel inside, hence the + 1. On a surface 64
        // wide starting at 0, right() is 63 and the mark starts at 64 - 8 - 8 = 48, covering 48 to
        // 55 and leaving 8 pixels free.
        const QRect mark(surface.right() + 1 - kMarkRight - kMarkSize, surface.bottom() + 1 - kMarkBottom - kMarkSize,
                         kMarkSize, kMarkSize);
        painter.drawPixmap(mark, EditIcons::pixmap(QStringLiteral("icon_unfold.png"), kMarkSize));
    }
};

} // namespace new_node_bar_detail

using namespace new_node_bar_detail;

NewNodeBar::NewNodeBar(QWidget *parent) : LabelComponent(parent) {}

LabelButton *NewNodeBar::button(NodeCode code) const
{
    // The position in codes_ is also the position in buttons_, so the two lists have to be filled
    // and cleared together. A code without a button gives null.
    const qsizetype index = codes_.indexOf(code);
    return index < 0 ? nullptr : buttons_.value(index);
}

CustomFlyoutTargetBuilder *NewNodeBar::flyoutTarget(NodeCode code) const
{
    // Null for codes whose button opens no flyout.
    return targets_.value(code);
}

int NewNodeBar::widthFor(const QStringList &captions)
{
    qreal widest = 0;
    // Measured with practically no width limit and one line at most, so the result is the full
    // unwrapped length of the caption.
    for (const QString &caption : captions)
        widest = std::max(widest, BNTextPainter::measure(caption, captionStyle(), QWIDGETSIZE_MAX, 1).width());
    // The fraction is rounded up so the last glyph still fits, then gap and inset are added on
    // both sides, 16 pixels in all. A widest caption of 70.2 gives 71 + 16 = 87; anything up to
    // 60, or an empty list, stays at kWidth, 76.
    return std::max(kWidth, int(std::ceil(widest)) + 2 * (kButtonGap + kCaptionInset));
}

int NewNodeBar::currentWidth()
{
    QStringList captions;
    for (const Entry &entry : kEntries)
        captions << osTr(QString::fromLatin1(entry.text));
    return widthFor(captions);
}

// The strip's buttons carry their captions and tooltips: a new language makes the strip again.
void NewNodeBar::retranslate()
{
    // The lists and targets point at widgets of the old strip, and bBuild appends to them, so they
    // are emptied before building. Otherwise button() would find the old entry first.
    delete strip_;
    strip_ = nullptr;
    buttons_.clear();
    codes_.clear();
    targets_.clear();
    // Must come before the signal, so that listeners reading barWidth() or sizeHint() get the new
    // width.
    build();
    emit captionsChanged();
}

void NewNodeBar::bBuild(const MivoraTheme &, MivoraController &)
{
    // The buttons depend on nothing the controller holds: they are made once.
    if (strip_)
        return;
    QList<QWidget *> children;
    const int count = int(std::size(kEntries));
    // Needed before the loop, because the buttons' minimum width is derived from it: a bar of 76
    // gives buttons of 76 - 2 * 6 = 64.
    barWidth_ = currentWidth();
    for (int i = 0; i < count; ++i) {
        const Entry &entry = kEntries[i];
        LabelButtonOptions options;
        options.icon = EditIcons::pixmap(QString::fromLatin1(entry.image), kIconSize);
        options.text = osTr(QString::fromLatin1(entry.text));
        options.textStyle = captionStyle();
        options.textAlign = Qt::AlignCenter;
        options.direction = Qt::Vertical;
        options.spacing = 4;
        options.minSize = QSize(barWidth_ - 2 * kButtonGap, kButtonMinHeight);
        options.radius = 4;
        // Neighbours give half a gap each, 3 + 3 = 6 between two buttons, while the first and the
        // last keep 12 from the ends of the bar.
        options.margin = QMargins(kButtonGap, i == 0 ? kEndGap : kButtonGap / 2, kButtonGap,
                                  i == count - 1 ? kEndGap : kButtonGap / 2);
        const NodeCode code = entry.code;
        // Three ways to react to a press: the shape menu, a picker, or arming the node directly.
        // The same three codes must get a flyout target below, because both handlers return
        // without one.
        if (code == NodeCode::path) {
            options.onPressed = [this] { onShapePressed(); };
        } else if (code == NodeCode::material || code == NodeCode::symbol) {
            options.onPressed = [this, code] { onPickerPressed(code); };
        } else {
            options.onPressed = [this, code] {
                if (controller)
                    controller->onNewNodeBar(code);
            };
        }
        LabelButton *button = code == NodeCode::path ? new ShapeButton(options) : new LabelButton(options);
        buttons_.append(button);
        codes_.append(code);
        if (code == NodeCode::path || code == NodeCode::material || code == NodeCode::symbol) {
            // The target wraps the button and takes its place in the strip, giving the flyout
            // something to be shown from.
            auto *target = new CustomFlyoutTargetBuilder([button](CustomFlyoutTargetBuilder &) { return button; }, {});
            targets_.insert(code, target);
            children.append(target);
        } else {
            children.append(button);
        }
    }
    strip_ = new ScrollTabBar(Qt::Vertical, children, nullptr, this);
    // Leaves the right-most pixel column uncovered for the ground drawn in paintEvent; resizeEvent
    // repeats the same rectangle.
    strip_->setGeometry(rect().adjusted(0, 0, -1, 0));
    strip_->show();
}

FluentMenuRows NewNodeBar::shapeItems(MivoraController &controller)
{
    // The rows may outlive the controller, so their callbacks hold a guarded pointer and do
    // nothing once it is gone.
    QPointer<MivoraController> c = &controller;
    struct Shape {
        const char *text;
        const char *image;
        NodeCode code;
        std::optional<LvShapeNodeType> type;
    };
    // A line has a NodeCode of its own and needs no shape type; the other three share path and
    // differ by type alone.
    const Shape shapes[] = {
        {"new_shape_line", "ic_edit_tab_shape_line.png", NodeCode::line, std::nullopt},
        {"new_shape_rectangle", "ic_edit_tab_shape_rectangle.png", NodeCode::path, LvShapeNodeType::rectangle},
        {"new_shape_circular", "ic_edit_tab_shape_circular.png", NodeCode::path, LvShapeNodeType::oval},
        {"new_shape_triangle", "ic_edit_tab_shape_triangle.png", NodeCode::path, LvShapeNodeType::triangle},
    };
    FluentMenuRows rows;
    for (const Shape &shape : shapes) {
        // Copied into locals for the callback, since the shapes array is gone by the time a row is
        // pressed.
        const NodeCode code = shape.code;
        const std::optional<LvShapeNodeType> type = shape.type;
        auto item = FluentMenuFlyoutItem::create(osTr(QString::fromLatin1(shape.text)), [c, code, type] {
            if (c)
                c->onNewNodeBar(code, std::nullopt, type);
        });
        item->leading = QIcon(EditIcons::pixmap(QString::fromLatin1(shape.image), kShapeIconSize));
        item->textPixelSize = kShapeTextSize;
        // Wider where a language's name for the shape needs it.
        item->constraints = BoxConstraints{qreal(kShapeItemSize.width()), BoxConstraints::unbounded,
                                           qreal(kShapeItemSize.height()), qreal(kShapeItemSize.height())};
        rows.append(item);
    }
    return rows;
}

void NewNodeBar::onShapePressed()
{
    CustomFlyoutTargetBuilder *target = targets_.value(NodeCode::path);
    if (!target || !controller)
        return;
    ShowFlyoutParams params;
    params.items = shapeItems(*controller);
    LabelButton *shape = button(NodeCode::path);
    // The menu opens at the button's right edge, kShapeMenuDrop pixels below its top, in global
    // coordinates.
    params.position = shape->mapToGlobal(QPoint(shape->width(), kShapeMenuDrop));
    BoxConstraints menu;
    menu.minWidth = kShapeMenuMinWidth;
    params.menuConstraints = menu;
    lastFlyout_ = target->showFlyout(params);
}

void NewNodeBar::onPickerPressed(NodeCode code)
{
    CustomFlyoutTargetBuilder *target = targets_.value(code);
    if (!target || !controller)
        return;
    std::shared_ptr<MvMaterialAdapter> adapter;
    // Takes the first adapter registered for the code. If there is none, or it is not an
    // MvMaterialAdapter, the pointer stays null and no flyout opens.
    for (const MvAdapterEntry &entry : controller->config->adapters()) {
        if (entry.code == code) {
            adapter = std::dynamic_pointer_cast<MvMaterialAdapter>(entry.adapter);
            break;
        }
    }
    if (!adapter)
        return;
    const bool material = code == NodeCode::material;
    // Materials and symbols remember their last choice separately, so picking a symbol doesn't
    // move the group on which the material picker opens.
    const std::optional<WillNewMaterial> &last = material ? adapter->lastMaterial : adapter->lastSymbol;
    LabelMaterialDropdownOptions options;
    options.controller = controller;
    options.groupsLoader = adapter->groupBuilder;
    options.childrenLoader = adapter->childrenBuilder;
    options.onSelected = adapter->selectionHook;
    // Without an earlier choice the option keeps its default.
    if (last)
        options.initialIndex = last->groupIndex;
    ShowFlyoutParams params;
    // The options are captured by value because the builder must not depend on this function's
    // locals. The adapter's loaders and hook travel along in that copy.
    params.builder = [options](FlyoutOverlay *overlay) { return new LabelMaterialDropdown(options, overlay); };
    LabelButton *picker = button(code);
    params.position = picker->mapToGlobal(QPoint(picker->width(), kPickerDrop));
    QPointer<MivoraController> c = controller;
    lastFlyout_ = target->showFlyout(params);
    // Passing this as context ties the continuation to the bar and its thread. The controller is
    // guarded on its own, as it may be gone before the flyout closes.
    lastFlyout_.then(this, [c, code](const QVariant &result) {
        if (!c)
            return;
        // Closing without a choice clears a pending node as well.
        std::optional<WillNewMaterial> chosen;
        // A result that holds no WillNewMaterial, such as an empty QVariant, leaves chosen empty,
        // and the controller is still called with it.
        if (result.canConvert<WillNewMaterial>())
            chosen = qvariant_cast<WillNewMaterial>(result);
        c->onNewNodeBar(code, chosen);
    });
}

void NewNodeBar::resizeEvent(QResizeEvent *event)
{
    LabelComponent::resizeEvent(event);
    // There is no strip to place until the first build has run.
    if (strip_)
        strip_->setGeometry(rect().adjusted(0, 0, -1, 0));
}

void NewNodeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tab_bar_kit::paintGround(painter, rect(), Qt::RightEdge);
}
