/*
 * Shows the style, font and lock state of the current selection and turns presses into controller
 * calls. bBuild makes the strip through makeStrip when there is none, reads the selection into a
 * Shown, and then refreshes the two drop-downs and the options of the slots in slots_. The slots
 * are filled by picture name in makeStrip and looked up by the same names in bBuild, so makeStrip
 * has to run first. lastFontSize_ and lastFontFamily_ outlive a single build: they keep the
 * drop-downs filled while the selection has no font, and pickFamily compares against the latter.
 */
#include "vevuzevido/views/tabs/edit_tool_bar.h"

#include "ostrel/barcode_node.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_table_node.h"
#include "ostrel/lv_text_node.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/tabs/tab_bar_kit.h"
#include "vevuzevido/views/widgets/label_divider.h"
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"
#include "vevuzevido/views/widgets/scroll_tab_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace edit_tool_bar_detail {

constexpr int kPadding = 3;
constexpr int kFamilyWidth = 160;
constexpr int kSizeWidth = 72;
constexpr int kDropdownHeight = 24;
constexpr int kSizeGap = 4;
// Width from 0 to 208 and height from 0 to 350, so the open menu may be wider than its 160 pixel
// box.
const BoxConstraints kFamilyMenu{0, 208, 0, 350};

// These casts double as tests: a node of another kind, or a null node, gives a null pointer, which
// anySelected and the if conditions below read as false.
std::shared_ptr<TextNode> asText(const NodePtr &node)
{
    return std::dynamic_pointer_cast<TextNode>(node);
}

std::shared_ptr<BarcodeNode> asLinearBarcode(const NodePtr &node)
{
    // The class alone is not enough here: a BarcodeNode whose code is something other than barcode
    // gives null, so it neither enables the font controls nor supplies a size.
    auto barcode = std::dynamic_pointer_cast<BarcodeNode>(node);
    return barcode && barcode->code() == NodeCode::barcode ? barcode : nullptr;
}

std::shared_ptr<LvTableNode> asTable(const NodePtr &node)
{
    return std::dynamic_pointer_cast<LvTableNode>(node);
}

// Takes either a predicate or one of the casts above, since the result is turned into bool. An
// empty selection gives false.
template <class F>
bool anySelected(const MivoraController &controller, F test)
{
    // The selection is kept in one local list so that begin and end belong to the same container.
    const QList<NodePtr> selection = controller.selection();
    return std::any_of(selection.begin(), selection.end(), [&](const NodePtr &node) { return bool(test(node)); });
}

// Gives a bare pointer that doesn't keep the family alive, or null when none is set. Callers copy
// the family at once.
LvFontFamily *familyOf(const std::shared_ptr<LvFontFamily> &family)
{
    return family.get();
}

} // namespace edit_tool_bar_detail

using namespace edit_tool_bar_detail;

// No child widgets are made here; the strip waits for the first bBuild, so strip_, family_ and
// size_ are null until then.
EditToolBar::EditToolBar(QWidget *parent) : LabelComponent(parent) {}

LabelNodePtr EditToolBar::attributeNode(const MivoraController &controller, bool withBarcodes)
{
    // The selection is bottom first, so the last node of a kind is its top-most; of those the one
    // standing highest in the node list wins.
    NodePtr text, barcode, table;
    // Later nodes overwrite earlier ones of the same kind. With withBarcodes false a barcode falls
    // through to the table test, fails it and is passed over.
    for (const NodePtr &node : controller.selection()) {
        if (asText(node))
            text = node;
        else if (withBarcodes && asLinearBarcode(node))
            barcode = node;
        else if (asTable(node))
            table = node;
    }
    NodePtr best;
    qsizetype bestIndex = -1;
    // Compares the up to three candidates by their place in the controller's node list. With a
    // text at 2, a barcode at 4 and a table at 5 the table wins; without the table it is the
    // barcode, or the text when barcodes are not asked for.
    for (const NodePtr &candidate : {text, barcode, table}) {
        if (!candidate)
            continue;
        // A candidate that is not in the list has index -1, which can't beat the starting
        // bestIndex, so it is never chosen.
        const qsizetype index = controller.nodes.indexOf(candidate);
        if (index > bestIndex) {
            bestIndex = index;
            best = candidate;
        }
    }
    // With no candidate best is null, and the cast passes that null on to the caller.
    return std::dynamic_pointer_cast<LabelCanvasNode>(best);
}

EditToolBar::Shown EditToolBar::shown(const MivoraController &controller)
{
    Shown s;
    // Bold, italic and decoration are read without barcodes, while size and family further down
    // include them, so the two halves may describe different nodes. With a text at 2 and a barcode
    // at 5, bold comes from the text and the size from the barcode.
    if (const LabelNodePtr style = attributeNode(controller, false)) {
        if (auto text = asText(style)) {
            s.bold = text->bold;
            s.italic = text->italic;
            // Underline and strike-through are two values of one decoration field, so at most one
            // of the two flags is true.
            s.under = text->decoration == NodeTextDecoration::underline;
            s.through = text->decoration == NodeTextDecoration::through;
        } else if (auto table = asTable(style)) {
            // The first cell of a cell selection speaks for the table.
            const LvTableRowChildData *cell = table->cellData();
            const bool bold = cell ? cell->textBold : table->textBold;
            const bool italic = cell ? cell->textItalic : table->textItalic;
            const NodeTextDecoration decoration = cell ? cell->textDecoration : table->textDecoration;
            s.bold = bold;
            s.italic = italic;
            s.under = decoration == NodeTextDecoration::underline;
            s.through = decoration == NodeTextDecoration::through;
        }
    }
    if (const LabelNodePtr attribute = attributeNode(controller, true)) {
        // Set as soon as a node can answer, even if it has no family of its own. An empty
        // fontFamily with this flag set means the node names no family; without the flag there was
        // no node to ask.
        s.fontFamilyKnown = true;
        if (auto text = asText(attribute)) {
            s.fontSize = text->fontSize;
            if (const LvFontFamily *family = familyOf(text->lvFontFamily))
                s.fontFamily = *family;
        } else if (auto barcode = asLinearBarcode(attribute)) {
            // For a barcode the size shown is its fontHeight, the field that stands where a text
            // has fontSize.
            s.fontSize = barcode->fontHeight;
            s.fontFamily = barcode->fontFamily;
        } else if (auto table = asTable(attribute)) {
            const LvTableRowChildData *cell = table->cellData();
            // Size and family follow the same rule as the style: the selected cell's values if
            // there is one, otherwise the table's own.
            s.fontSize = cell ? cell->textSize : table->textSize;
            if (const LvFontFamily *family = familyOf(cell ? cell->lvFontFamily : table->lvFontFamily))
                s.fontFamily = *family;
        }
    }
    const QList<NodePtr> selection = controller.selection();
    // Walks from the top of the selection down and stops at the first text. Other kinds are
    // skipped, so a table lying above a text doesn't hide the text's reverse state.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        if (auto text = asText(*it)) {
            s.reverse = text->reverse;
            break;
        }
    }
    // The lock state is that of the top-most selected node of whatever kind, the same node
    // toggleLock goes by, so the button and its press agree. The empty check must come first
    // because last() needs an element.
    s.lock = !selection.isEmpty() && selection.last()->lock;
    return s;
}

bool EditToolBar::enableForward(const MivoraController &controller)
{
    // Counts the nodes of the current adapter rather than the selection. The node is looked up
    // again by key, because the index needed is its place in the controller's own list.
    const MvAdapterSelection current = controller.curAdapter();
    if (current.nodes.size() != 1)
        return false;
    const qsizetype index = controller.nodes.indexOf(controller.getNode(current.nodes.front()->key));
    // A higher index is further up. Of four nodes the one at 3 can't go forward and those at 0 to
    // 2 can; a node that isn't found has index -1 and is refused too.
    return index >= 0 && index < controller.nodes.size() - 1;
}

bool EditToolBar::enableBackward(const MivoraController &controller)
{
    const MvAdapterSelection current = controller.curAdapter();
    if (current.nodes.size() != 1)
        return false;
    const qsizetype index = controller.nodes.indexOf(controller.getNode(current.nodes.front()->key));
    // Index 0 is already the bottom and -1 means not found, so one comparison refuses both.
    return index > 0;
}

LabelButton *EditToolBar::button(const QString &image) const
{
    // A name that was never put in the map gives a null slot, and so a null button.
    tab_bar_kit::ButtonSlot *slot = slots_.value(image);
    return slot ? slot->button() : nullptr;
}

void EditToolBar::makeStrip()
{
    // Groups of picture names; a null entry stands for a divider.
    const QList<QList<const char *>> groups = {
        {"ic_style_bold", "ic_style_italic", "ic_style_under", "ic_style_del", "ic_style_revert"},
        {"ic_aligning_left", "ic_aligning_right", "ic_aligning_top", "ic_aligning_bottom", "ic_aligning_h_center",
         "ic_aligning_w_center", "ic_aligning_distribute_horizontally", "ic_aligning_distribute_vertically"},
        {"ic_layer_forward", "ic_layer_backward", "ic_layer_front", "ic_layer_back"},
        {"ic_rotate_clockwise_90", "ic_rotate_clockwise_180", "ic_rotate_anticlockwise"},
        {"ic_layer_lock"},
    };
    // Collected from left to right: the font row first, then the button groups with dividers
    // between them.
    QList<QWidget *> children;
    auto *fonts = new QWidget;
    auto *fontRow = new QHBoxLayout(fonts);
    fontRow->setContentsMargins(kGroupMargin, 0, 0, 0);
    fontRow->setSpacing(kSizeGap);
    LabelFontFamilyDropdownOptions family;
    family.controller = controller;
    family.width = kFamilyWidth;
    family.height = kDropdownHeight;
    family.margin = {};
    family.menuConstraints = kFamilyMenu;
    family_ = new LabelFontFamilyDropdown(family, fonts);
    family_->setFixedSize(kFamilyWidth, kDropdownHeight);
    LabelFontSizeDropdownOptions size;
    size.width = kSizeWidth;
    size.height = kDropdownHeight;
    size_ = new LabelFontSizeDropdown(size, fonts);
    size_->setFixedSize(kSizeWidth, kDropdownHeight);
    fontRow->addWidget(family_);
    fontRow->addWidget(size_);
    children.append(fonts);
    for (const QList<const char *> &group : groups) {
        for (int i = 0; i < group.size(); ++i) {
            auto *slot = new tab_bar_kit::ButtonSlot;
            // The picture name is the key by which bBuild finds the slot again. Inserting under a
            // name already in the map replaces the old pointer, which is what happens when the
            // strip is made anew.
            slots_.insert(QString::fromLatin1(group[i]), slot);
            children.append(slot);
        }
        // Compares addresses to tell the last group, which gets no divider after it: five groups
        // give four dividers. This works because the loop variable is a reference into the list
        // and not a copy.
        if (&group != &groups.last()) {
            LabelDividerOptions divider;
            divider.length = kDropdownHeight;
            divider.color = MivoraTheme::instance().dividerColor;
            children.append(new LabelDivider(divider));
        }
    }
    strip_ = new ScrollTabBar(Qt::Horizontal, children, nullptr, this);
    // Stops one pixel short of the bottom, so the strip doesn't cover the lowest row of the ground
    // drawn in paintEvent. resizeEvent must use the same rectangle.
    strip_->setGeometry(rect().adjusted(0, 0, 0, -1));
    strip_->show();
}

// The strip's buttons carry their captions and tooltips: a new language makes the strip again.
void EditToolBar::retranslate()
{
    // strip_ has to be null before build(), since bBuild makes a strip only then. makeStrip
    // overwrites family_, size_ and the entries of slots_, which still point into the old strip
    // until that moment.
    delete strip_;
    strip_ = nullptr;
    build();
}

void EditToolBar::bBuild(const MivoraTheme &, MivoraController &controller)
{
    if (!strip_)
        makeStrip();
    const Shown s = shown(controller);
    // The last size is kept when the selection gives none, so the box doesn't go blank on
    // deselecting.
    if (s.fontSize)
        lastFontSize_ = *s.fontSize;
    // Tests the flag and not the family itself: a selected node without a family must clear the
    // last one, while a selection without any such node must leave it.
    if (s.fontFamilyKnown)
        lastFontFamily_ = s.fontFamily;

    const bool anyText = anySelected(controller, asText);
    const bool anyTable = anySelected(controller, asTable);
    const bool fontsEnabled = anyText || anyTable || anySelected(controller, asLinearBarcode);
    const bool styleEnabled = anyText || anyTable;
    const bool selected = controller.hasSelection();
    // Distributing spaces nodes out between the two outer ones, so it takes at least a third.
    const bool three = controller.selectionLength() >= 3;
    // Callbacks stored in the widgets may run after the controller is gone. They copy this
    // pointer, which turns null by then, and test it before use.
    QPointer<MivoraController> c = &controller;

    // Starts from the options in place to keep the controller, size and menu limits set in
    // makeStrip. The size options below are made from scratch and therefore repeat width and
    // height.
    LabelFontFamilyDropdownOptions family = family_->options();
    family.fontFamily = lastFontFamily_;
    family.disabled = !fontsEnabled;
    family.onChanged = [this](const LabelTextFontItemPtr &font) {
        if (font)
            pickFamily(*font);
    };
    family_->setOptions(family);

    LabelFontSizeDropdownOptions size;
    size.width = kSizeWidth;
    size.height = kDropdownHeight;
    size.value = lastFontSize_;
    size.enabled = fontsEnabled;
    size.onChanged = [c](FluentNumberBox::Value value) {
        // The rebuild this change causes may replace this callback; the controller is held here.
        const QPointer<MivoraController> owner = c;
        if (!owner || !value || !owner->hasSelection())
            return;
        // Clamps to 3 through 300, so a typed 500 is applied as 300 and a 1 as 3. addChange is
        // false because the change is recorded by addLiveChange right after; endLiveChange follows
        // when the box loses focus.
        owner->selectionTextStyle({.addChange = false, .fontSize = std::clamp(*value, kMinFontSize, kMaxFontSize)});
        if (owner)
            owner->addLiveChange();
    };
    // An empty box gets the last known size handed back. With a value in it the live change is
    // ended and nothing is handed back.
    size.onFocusLost = [this, c](FluentNumberBox::Value value) -> FluentNumberBox::Value {
        if (!value)
            return lastFontSize_;
        if (c)
            c->endLiveChange();
        return std::nullopt;
    };
    size_->setSizeOptions(size);

    // Fills one slot with fresh options. An empty isSelected marks a plain action button, which
    // gets no selected picture. The name must be one that makeStrip put in slots_, as the slot is
    // used without a null check. left and right are the outer margins, wider at the two ends of a
    // group.
    const auto make = [&](const char *image, const QString &tooltip, bool enabled, std::optional<bool> isSelected,
                          std::function<void()> press, int left, int right) {
        const QString name = QString::fromLatin1(image);
        LabelButtonOptions options;
        options.icon = EditIcons::pixmap(name, kIconSize);
        options.disabledIcon = EditIcons::pixmap(name + QStringLiteral("_disable"), kIconSize);
        if (isSelected) {
            options.selectIcon = EditIcons::pixmap(name + QStringLiteral("_selected"), kIconSize);
            options.selected = *isSelected;
        }
        options.padding = QMargins(kPadding, kPadding, kPadding, kPadding);
        options.margin = QMargins(left, 0, right, 0);
        options.radius = 4;
        options.tooltip = tooltip;
        options.disabled = !enabled;
        options.disabledColor = QColor(Qt::transparent); // the disabled picture alone tells
        options.onPressed = std::move(press);
        slots_.value(name)->set(options);
    };
    // Wraps an action on the controller into a press callback that does nothing once the
    // controller is gone.
    const auto act = [c](auto f) {
        return [c, f] {
            if (c)
                f(*c);
        };
    };
    const auto shortcut = [](const char *key, const char *letter) {
        return tab_bar_kit::tooltip(osTr(QString::fromLatin1(key)), QStringLiteral("Ctrl+") + QLatin1String(letter),
                                    QString());
    };
    const auto text = [](const char *key) { return osTr(QString::fromLatin1(key)); };
    using Style = MvSelectionTextStyle;
    const NodeTextDecoration none = NodeTextDecoration::none;

    // The value to apply is fixed at build time as the opposite of what is shown. In a mixed
    // selection the press therefore gives the selected nodes one common state instead of flipping
    // each.
    make("ic_style_bold", shortcut("font_bold", "B"), styleEnabled, s.bold,
         act([b = !s.bold](MivoraController &m) { m.selectionTextStyle(Style{.bold = b}); }), kGroupMargin,
         0);
    make("ic_style_italic", shortcut("font_italic", "I"), styleEnabled, s.italic,
         act([i = !s.italic](MivoraController &m) { m.selectionTextStyle(Style{.italic = i}); }), kButtonMargin, 0);
    // Pressing the active decoration sends none, pressing the other one replaces it. With
    // underline shown, this button removes it, while the strike-through button turns it into
    // strike-through.
    make("ic_style_under", shortcut("font_underline", "U"), styleEnabled, s.under,
         act([d = s.under ? none : NodeTextDecoration::underline](MivoraController &m) {
             m.selectionTextStyle(Style{.decoration = d});
         }),
         kButtonMargin, 0);
    make("ic_style_del", text("font_through"), styleEnabled, s.through,
         act([d = s.through ? none : NodeTextDecoration::through](MivoraController &m) {
             m.selectionTextStyle(Style{.decoration = d});
         }),
         kButtonMargin, 0);
    // Enabled by texts alone, unlike the four buttons before it, matching shown(), which reads
    // reverse from text nodes and nothing else.
    make("ic_style_revert", text("font_highlight"), anyText, s.reverse,
         act([r = !s.reverse](MivoraController &m) { m.selectionTextStyle(Style{.reverse = r}); }), kButtonMargin,
         kGroupMargin);

    make("ic_aligning_left", text("menu_align_left"), selected, std::nullopt,
         act([](MivoraController &m) { m.alignLeft(); }), kGroupMargin, 0);
    make("ic_aligning_right", text("menu_algin_right"), selected, std::nullopt,
         act([](MivoraController &m) { m.alignRight(); }), kButtonMargin, 0);
    make("ic_aligning_top", text("menu_algin_top"), selected, std::nullopt,
         act([](MivoraController &m) { m.alignTop(); }), kButtonMargin, 0);
    make("ic_aligning_bottom", text("menu_algin_bottom"), selected, std::nullopt,
         act([](MivoraController &m) { m.alignBottom(); }), kButtonMargin, 0);
    make("ic_aligning_h_center", text("menu_algin_horizontal_center"), selected, std::nullopt,
         act([](MivoraController &m) { m.alignCenterHorizontal(); }), kButtonMargin, 0);
    make("ic_aligning_w_center", text("menu_algin_vertical_center"), selected, std::nullopt,
         act([](MivoraController &m) { m.alignCenterVertical(); }), kButtonMargin, 0);
    make("ic_aligning_distribute_horizontally", text("menu_horizontal_distribution"), three, std::nullopt,
         act([](MivoraController &m) { m.alignSpaceBetweenHorizontal(); }), kButtonMargin, 0);
    make("ic_aligning_distribute_vertically", text("menu_vertical_distribution"), three, std::nullopt,
         act([](MivoraController &m) { m.alignSpaceBetweenVertical(); }), kButtonMargin, kGroupMargin);

    // One answer serves two buttons: a node that can't move one step up can't go to the front
    // either, and the same holds for backward and back.
    const bool forward = enableForward(controller);
    const bool backward = enableBackward(controller);
    make("ic_layer_forward", text("menu_layers_send_forward"), forward, std::nullopt,
         act([](MivoraController &m) { m.sendForward(); }), kGroupMargin, 0);
    make("ic_layer_backward", text("menu_layers_send_backward"), backward, std::nullopt,
         act([](MivoraController &m) { m.sendBackward(); }), kButtonMargin, 0);
    make("ic_layer_front", text("menu_layers_bring_front"), forward, std::nullopt,
         act([](MivoraController &m) { m.bringToFront(); }), kButtonMargin, 0);
    make("ic_layer_back", text("menu_layers_send_back"), backward, std::nullopt,
         act([](MivoraController &m) { m.sendToBack(); }), kButtonMargin, kGroupMargin);

    // Positive angles turn clockwise; the left turn below passes -90.
    make("ic_rotate_clockwise_90", shortcut("turn_right_90", "T"), selected, std::nullopt,
         act([](MivoraController &m) { m.selectionOffsetAngle(90); }), kGroupMargin, 0);
    make("ic_rotate_clockwise_180", text("turn_right_180"), selected, std::nullopt,
         act([](MivoraController &m) { m.selectionOffsetAngle(180); }), kButtonMargin, 0);
    make("ic_rotate_anticlockwise", text("turn_left_90"), selected, std::nullopt,
         act([](MivoraController &m) { m.selectionOffsetAngle(-90); }), kButtonMargin, kGroupMargin);

    // The caption names what a press will do, so a locked selection offers to unlock. toggleLock
    // reads the selection again when pressed instead of using the state from this build.
    make("ic_layer_lock", text(s.lock ? "menu_unlock" : "menu_lock"), selected, s.lock, [this] { toggleLock(); },
         kGroupMargin, kLockRightMargin);
}

void EditToolBar::pickFamily(const LvFontFamily &font)
{
    if (!controller)
        return;
    // Picking the family already shown returns the selection to the default font.
    if (lastFontFamily_ && lastFontFamily_->name == font.name)
        controller->selectionTextStyle({.removeFamily = true});
    else
        controller->selectionTextStyle({.fontFamily = font});
}

void EditToolBar::toggleLock()
{
    if (!controller)
        return;
    // Works on a copy of the list, so the loop below doesn't depend on what the updates do to the
    // selection.
    const QList<NodePtr> selection = controller->selection();
    if (selection.isEmpty())
        return;
    // A mixed selection follows its top-most node.
    const bool lock = !selection.last()->lock;
    // Sets one value on the whole selection instead of flipping each node. With a locked node on
    // top of an unlocked one, both end up unlocked.
    for (const NodePtr &node : selection)
        node->update(NodeUpdate{.lock = lock});
    // The nodes were updated directly and not through a controller method, so the listeners are
    // told and the change recorded here, once for the whole selection.
    controller->notifyListeners();
    controller->addChangeStack(true);
}

void EditToolBar::resizeEvent(QResizeEvent *event)
{
    LabelComponent::resizeEvent(event);
    // A resize can arrive before the first build, when there is no strip yet.
    if (strip_)
        strip_->setGeometry(rect().adjusted(0, 0, 0, -1));
}

void EditToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tab_bar_kit::paintGround(painter, rect(), Qt::BottomEdge);
}
