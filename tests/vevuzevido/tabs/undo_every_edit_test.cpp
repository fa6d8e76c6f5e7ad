// Every control of the bars and the property panels, driven by mouse and key events: one change adds
// exactly one undo step, undo gives back the document as it was byte for byte, redo the changed one, and
// the unsaved-change test sees each. A control added to the table is covered.
#include "editor_frame_fixture.h"
#include "undo_test_support.h"

#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/fluent_drop_down_button.h"
#include "fluent_controls/fluent_menu_flyout.h"
#include "fluent_controls/label_dropdown_number_box.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/nodes/mv_line_node.h"
#include "label_document/nodes/mv_material_node.h"
#include "label_document/nodes/mv_serial_node.h"
#include "label_document/nodes/mv_shape_node.h"
#include "vevuzevido/views/tabs/edit_tool_bar.h"
#include "vevuzevido/views/tabs/right_edit_view.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using Box = TopTabsGeometry::Box;

// A host offering one installed font, so the family lists have a family to pick.
class FontsHost : public MivoraHost {
public:
    // Builds the list once, with a single group that holds a single font. The family cases pick
    // menu row 1, so this font has to be on offer for them to change anything.
    FontsHost()
    {
        LabelTextFontGroup group;
        group.group = QStringLiteral("en");
        group.fonts = {std::make_shared<LabelTextFontListItem>(QStringLiteral("DejaVu Sans"),
                                                               QStringLiteral("DejaVu Sans"),
                                                               QStringLiteral("DejaVuSans.ttf"), std::nullopt,
                                                               std::nullopt, true)};
        list_ = std::make_shared<const QList<LabelTextFontGroup>>(QList<LabelTextFontGroup>{group});
    }
    // Hands out the same shared, constant list on each call, so asking again neither rebuilds nor
    // copies the fonts.
    LabelTextFontGroupList builderFontGroupList() override { return list_; }

private:
    LabelTextFontGroupList list_;
};

// The table's lambdas stand outside this class, so its helpers are public. The static ones build
// nodes or act on a widget they are given; the others look into the frame as it is when they are
// called, so a label has to be made and the frame shown first. Widgets are looked up anew for each
// use, since each case gets a new frame.
class UndoEveryEditTest : public EditorFrameFixture {
public:
    // ---- the label kinds the cases start from; the first node is the one selected ----

    static QList<LabelNodePtr> texts()
    {
        // The texts u and v lie 20 apart on both axes, so aligning all three has something to move
        // whichever way it goes. The order counts too: the layer cases move t, the first, forward
        // and v, the last, backward.
        return {text(QStringLiteral("t")), text(QStringLiteral("u"), {20, 40}), text(QStringLiteral("v"), {40, 60})};
    }
    static QList<LabelNodePtr> barcodes() { return {barcode(QStringLiteral("t"))}; }
    static QList<LabelNodePtr> qrCodes() { return {barcode(QStringLiteral("t"), NodeCode::qrcode)}; }
    static QList<LabelNodePtr> tables() { return {table(QStringLiteral("t"))}; }
    static QList<LabelNodePtr> dates()
    {
        MvDateTimeNodeArgs args;
        args.node.key = QStringLiteral("t");
        args.date.dateFormat = QStringLiteral("yyyy-MM-dd");
        args.date.timeFormat = QStringLiteral("HH:mm");
        // A fixed moment keeps the label independent of the clock. The typed cases need a value
        // that differs from the start, as 45 does from minute 30; typing the value already there
        // would change nothing and add no step.
        args.date.time = QDateTime(QDate(2024, 1, 31), QTime(9, 30));
        return {std::make_shared<MvDateTimeNode>(QStringLiteral("t"), QPointF(5, 5), 12, 0, args)};
    }
    // A date/time node that shows the current time plus its offsets.
    static QList<LabelNodePtr> liveDates()
    {
        // Only the list is constant; the node behind its shared pointer can still be switched
        // over. The cast needs no check, as dates() has just built a node of this very type.
        const QList<LabelNodePtr> nodes = dates();
        std::dynamic_pointer_cast<MvDateTimeNode>(nodes.front())->setDateType(DateType::changes);
        return nodes;
    }
    static QList<LabelNodePtr> qrCodesAndText()
    {
        // The text u is there to be bound to the variable first, so that "v1" exists while the
        // code t is still unbound and can be bound by the case itself.
        return {barcode(QStringLiteral("t"), NodeCode::qrcode), text(QStringLiteral("u"))};
    }
    // The same pair with a linear barcode. Cases that start with both nodes bound use it as well,
    // to take t off the variable or to type the variable's value.
    static QList<LabelNodePtr> barcodesAndText() { return {barcode(QStringLiteral("t")), text(QStringLiteral("u"))}; }
    static QList<LabelNodePtr> serials()
    {
        MvSerialNodeArgs args;
        args.node.key = QStringLiteral("t");
        // The number starts as "001", and the text typed by the start case goes in at its end.
        return {std::make_shared<MvSerialNode>(QStringLiteral("t"), QPointF(5, 5), QStringLiteral("001"), 0, 12, 0,
                                               args)};
    }
    static QList<LabelNodePtr> images() { return {image(QStringLiteral("t"))}; }
    static QList<LabelNodePtr> materials()
    {
        LabelNodeArgs args;
        args.key = QStringLiteral("t");
        return {std::make_shared<MvMaterialNode>(ImageNodeArgs{}, MaterialNodeArgs{}, QSizeF(30, 30), args)};
    }
    static QList<LabelNodePtr> lines()
    {
        LabelNodeArgs args;
        args.key = QStringLiteral("t");
        args.offset = QPointF(20, 20);
        // Longer than thick, 60 by 4, so the length and thickness cases start from clearly
        // different values.
        return {std::make_shared<MvLineNode>(LineNodeArgs{.width = 60, .height = 4}, args)};
    }
    static QList<LabelNodePtr> shapes()
    {
        LabelNodeArgs args;
        args.key = QStringLiteral("t");
        // The sides differ, 40 by 30, so a width edit and a height edit cannot be mistaken for
        // each other. Undo has to bring back both.
        return {std::make_shared<MvShapeNode>(ShapeNodeArgs{.type = LvShapeNodeType::rectangle}, QSizeF(40, 30), args)};
    }

    // ---- real events on the controls ----

    // The shared steps, under the names the table uses.
    static constexpr auto click = &undo_test::click;
    static constexpr auto pickSize = &undo_test::pickSize;
    // A function and not a pointer like its neighbours, because a function pointer carries no
    // default arguments and many cases leave out the key and the count. With more than one press,
    // as in the held arrow cases, the whole run must still be one step.
    static void keyInBox(QWidget *owner, Qt::Key key = Qt::Key_Up, int times = 1)
    {
        undo_test::keyInBox(owner, key, times);
    }
    static constexpr auto typeInBox = &undo_test::typeInBox;
    // The row at the end of a path of row keys (or object names) in the shown property panel.
    QWidget *row(const QStringList &path) const
    {
        // Walks down the path, searching the whole subtree of the widget found so far, so levels
        // between two names may be left out. {"style", "font", "size"} finds "style" in the panel,
        // "font" somewhere below it and "size" somewhere below that. An empty path gives the panel
        // itself.
        QWidget *at = frame->rightPanel()->panel();
        for (const QString &name : path) {
            // Rows a build left out stay hidden until control returns to the event loop.
            const QList<QWidget *> named = at ? at->findChildren<QWidget *>(name) : QList<QWidget *>();
            const auto shown = std::find_if(named.begin(), named.end(), [](QWidget *w) { return w->isVisible(); });
            // With no visible match the first hidden one is taken. With no match at all value(0)
            // is null, and the null is carried through the remaining names, so a wrong path ends
            // as a null result and not as a crash in this loop.
            at = shown != named.end() ? *shown : named.value(0);
        }
        return at;
    }
    // The n-th shown button of a row of buttons, in the order they stand.
    static LabelButton *nthButton(QWidget *owner, int n)
    {
        // Hidden buttons are left out before counting, so n matches what a user sees and not what
        // the panel has built.
        QList<LabelButton *> shown;
        for (LabelButton *button : owner->findChildren<LabelButton *>())
            if (button->isVisible())
                shown.append(button);
        // findChildren gives the order of the object tree, which need not be the order on screen.
        // Positions are mapped to the owner because the buttons may have different parents, then
        // compared by y and after that by x: buttons at (0, 0), (30, 0) and (0, 30) get the
        // indexes 0, 1 and 2. The owner must not be null.
        std::sort(shown.begin(), shown.end(), [owner](QWidget *a, QWidget *b) {
            const QPoint pa = a->mapTo(owner, QPoint()), pb = b->mapTo(owner, QPoint());
            return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
        });
        // An index past the last shown button gives null instead of reading beyond the list.
        return shown.value(n);
    }
    // Opens the drop-down of a row with a click and clicks the menu row `index`.
    static void pickMenuRow(QWidget *owner, int index)
    {
        // A failed assertion leaves only this helper. The failure is recorded, but the case that
        // called it carries on.
        ASSERT_TRUE(owner);
        // The font family control hands out its button through its own dropdown(); for other rows
        // the first drop-down button below the row is taken. The cast gives null for a row of
        // another kind, which selects the second way.
        auto *family = qobject_cast<LabelFontFamilyDropdown *>(owner);
        FluentDropDownButton *button =
            family ? family->dropdown()->button() : owner->findChild<FluentDropDownButton *>();
        click(button);
        // Read after the click on the button, since it is the opened menu whose row is clicked
        // next.
        FluentMenuFlyout *menu = button->menu();
        ASSERT_TRUE(menu);
        // Rows count from 0: in the source menu the cases use row 0 to go back to fixed content
        // and row 2 for the variable.
        click(menu->rowView(index));
    }
    // Clicks into a text field, types at its end and leaves it.
    static void typeInField(QWidget *owner, const QString &typed)
    {
        ASSERT_TRUE(owner);
        // The path may end at the field itself or at a row that wraps it with a caption, so the
        // field is tried first and then searched for below the owner.
        auto *field = qobject_cast<EditTextFiled *>(owner);
        if (!field) // a captioned field
            field = owner->findChild<EditTextFiled *>();
        ASSERT_TRUE(field);
        // A field has either a single-line or a multi-line editor. Both are handled as plain
        // widgets from here on, because clicks, keys and focus need nothing more.
        QWidget *edit = field->lineEdit() ? static_cast<QWidget *>(field->lineEdit()) : field->textEdit();
        click(edit);
        // Focus is set outright and not left to the click, because clearFocus below does nothing
        // on a widget that does not have it, and then the edit would not be ended.
        edit->setFocus();
        // Control with End goes to the end of the whole text; End alone would stop at the end of
        // the current line in a multi-line editor. The click before may have put the cursor
        // anywhere, and this makes the typed text land after the old one.
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        // One key event for each character, so "No." arrives as three changes that must still come
        // out as a single undo step.
        QTest::keyClicks(edit, typed);
        // Leaving the field ends the edit, as it does for a user who goes on to something else.
        // The events are then processed so that work queued by the change is done before the
        // document is looked at.
        edit->clearFocus();
        QApplication::processEvents();
    }

    // Gives the table's lambdas the frame. The reference is good for the current case only,
    // because the next one destroys the frame and makes another.
    VevuzeVido &view() { return *frame; }
    LabelDropdownNumberBox *sizeRow(const QStringList &path) const
    {
        // Null when the path ends at a widget of another type, so the path has to name the size
        // control itself and not a row around it.
        return qobject_cast<LabelDropdownNumberBox *>(row(path));
    }
    // Searches the shown panel by type where a case does not go by row names. It takes the first
    // match and, unlike row(), does not prefer a visible one, so it suits types that occur once in
    // the panel.
    template <class W>
    W *panelFind() const
    {
        return frame->rightPanel()->panel()->findChild<W *>();
    }
    // Binds the node of the key to the label's variable "v1", made when missing.
    void bind(const QString &key)
    {
        // Goes straight to the controller with no control involved, so the listeners have to be
        // told by hand and the events processed before the panel shows the binding. As it runs in
        // a setup, the binding is part of the state that undo must give back.
        controller->addVariableId(QStringLiteral("v1"), key, true);
        controller->notifyListeners();
        QApplication::processEvents();
    }
    // Makes "v1" exist while t stays unbound: the start for cases that bind t through its source
    // menu.
    static void bindU(UndoEveryEditTest &t) { t.bind(QStringLiteral("u")); }
    // Both nodes share the one variable, so typing its value through t touches what u shows too,
    // and undo has to restore the two together.
    static void bindTU(UndoEveryEditTest &t)
    {
        t.bind(QStringLiteral("t"));
        t.bind(QStringLiteral("u"));
    }
    // Two texts bound to "v1" and one row of data loaded: with nothing selected the panel is the one of
    // the variables' values.
    static void dataRows(UndoEveryEditTest &t)
    {
        bindTU(t);
        // Appended directly to the controller's list after bindTU has already sent its
        // notification, so a second one is needed for the panel to learn of the row.
        t.controller->variableStorages.append(t.controller->templateStorage());
        t.controller->notifyListeners();
        QApplication::processEvents();
    }
    // Selects the table's first cell (no part of the document), so that its structure buttons and border
    // groups act, and lets the panel show it.
    void selectCell()
    {
        // Cases call this inside the change and not as their setup, because setup runs before the
        // node is selected. As the cell selection is not in the document, it adds no step to the
        // one being counted.
        const auto node = std::dynamic_pointer_cast<MvTableNode>(controller->getNode(QStringLiteral("t")));
        ASSERT_TRUE(node);
        // The row comes first and the column second, so this is the top left cell.
        node->selection = LvTableSelection(0, 0);
        controller->notifyListeners();
        QApplication::processEvents();
    }
    // The tool bar's buttons are found by the name of their image and the top bar's by a key. Both
    // are looked up at each press, in the frame of the current case.
    void pressTool(const char *image) { click(frame->toolBar()->button(QString::fromLatin1(image))); }
    void pressTop(const char *key) { click(frame->topBar()->button(QString::fromLatin1(key))); }
};

// One row of the table. The test makes the nodes, shows the frame, runs the setup, selects the
// nodes and only then runs the change, which is the one part expected to add a step. The callables
// take the fixture as an argument because the table is built before any fixture exists.
struct Case {
    // Used only to name the case when an expectation fails, so it should tell the cases apart.
    const char *control;
    // A function and not a ready list, so each case gets fresh nodes and none inherits what an
    // earlier case did to them.
    std::function<QList<LabelNodePtr>()> label;
    // The keys to select before the change. The selection decides which property panel is shown,
    // and so which rows a change can find; it is empty for the variable values panel, which shows
    // only with nothing selected.
    QStringList selected;
    std::function<void(UndoEveryEditTest &)> change;
    // What the label holds besides its nodes (variables bound), before the change's step starts.
    std::function<void(UndoEveryEditTest &)> setup = {};
};

using T = UndoEveryEditTest;
// These lists have to stand above the table: objects of one source file are initialised in the
// order they are written, and the table copies them while it is being built.
const QStringList one{QStringLiteral("t")};
const QStringList three{QStringLiteral("t"), QStringLiteral("u"), QStringLiteral("v")};

// clang-format off
const Case kCases[] = {
    // Top bar: the geometry boxes and the commands that change the nodes.
    {"top bar X by arrow", T::texts, one, [](T &t) { T::keyInBox(t.view().topBar()->box(Box::x)); }},
    {"top bar Y typed", T::texts, one, [](T &t) { T::typeInBox(t.view().topBar()->box(Box::y), "12"); }},
    {"top bar width by page key", T::shapes, one, [](T &t) { T::keyInBox(t.view().topBar()->box(Box::width), Qt::Key_PageUp); }},
    {"top bar height held arrow", T::shapes, one, [](T &t) { T::keyInBox(t.view().topBar()->box(Box::height), Qt::Key_Up, 4); }},
    {"top bar angle", T::texts, one, [](T &t) { T::typeInBox(t.view().topBar()->box(Box::angle), "45"); }},
    {"top bar cut", T::texts, one, [](T &t) { t.pressTop("tbar_cut"); }},
    {"top bar delete", T::texts, one, [](T &t) { t.pressTop("tbar_delete"); }},
    // Text and arrange tool bar.
    {"tool bar font size list", T::texts, one, [](T &t) { T::pickSize(t.view().toolBar()->sizeDropdown(), 5); }},
    {"tool bar font size typed", T::texts, one, [](T &t) {
        // The size box sits inside a drop-down control, so the case drives its line edit directly.
        QLineEdit *edit = t.view().toolBar()->sizeDropdown()->box()->lineEdit();
        T::click(edit);
        edit->setFocus();
        // The old size is selected so that the typed digits replace it. Without this they would
        // join it: 20 typed after a size of 12 would read 1220.
        edit->selectAll();
        QTest::keyClicks(edit, "20");
        // Return takes the value over and the loss of focus that follows ends the same edit once
        // more. The two together must add one step, not two.
        QTest::keyClick(edit, Qt::Key_Return);
        edit->clearFocus();
    }},
    {"tool bar font family", T::texts, one, [](T &t) { T::pickMenuRow(t.view().toolBar()->familyDropdown(), 1); }},
    {"tool bar bold", T::texts, one, [](T &t) { t.pressTool("ic_style_bold"); }},
    {"tool bar bold on a serial number", T::serials, one, [](T &t) { t.pressTool("ic_style_bold"); }},
    {"tool bar italic", T::texts, one, [](T &t) { t.pressTool("ic_style_italic"); }},
    {"tool bar underline", T::texts, one, [](T &t) { t.pressTool("ic_style_under"); }},
    {"tool bar strike-through", T::texts, one, [](T &t) { t.pressTool("ic_style_del"); }},
    {"tool bar highlight", T::texts, one, [](T &t) { t.pressTool("ic_style_revert"); }},
    {"tool bar align left", T::texts, three, [](T &t) { t.pressTool("ic_aligning_left"); }},
    {"tool bar align right", T::texts, three, [](T &t) { t.pressTool("ic_aligning_right"); }},
    {"tool bar align top", T::texts, three, [](T &t) { t.pressTool("ic_aligning_top"); }},
    {"tool bar align bottom", T::texts, three, [](T &t) { t.pressTool("ic_aligning_bottom"); }},
    {"tool bar centre horizontally", T::texts, three, [](T &t) { t.pressTool("ic_aligning_h_center"); }},
    {"tool bar centre vertically", T::texts, three, [](T &t) { t.pressTool("ic_aligning_w_center"); }},
    {"tool bar distribute horizontally", T::texts, three, [](T &t) { t.pressTool("ic_aligning_distribute_horizontally"); }},
    {"tool bar distribute vertically", T::texts, three, [](T &t) { t.pressTool("ic_aligning_distribute_vertically"); }},
    {"tool bar bring forward", T::texts, one, [](T &t) { t.pressTool("ic_layer_forward"); }},
    {"tool bar send backward", T::texts, QStringList{"v"}, [](T &t) { t.pressTool("ic_layer_backward"); }},
    {"tool bar bring to front", T::texts, one, [](T &t) { t.pressTool("ic_layer_front"); }},
    {"tool bar send to back", T::texts, QStringList{"v"}, [](T &t) { t.pressTool("ic_layer_back"); }},
    {"tool bar rotate right", T::texts, one, [](T &t) { t.pressTool("ic_rotate_clockwise_90"); }},
    {"tool bar rotate 180", T::texts, one, [](T &t) { t.pressTool("ic_rotate_clockwise_180"); }},
    {"tool bar rotate left", T::texts, one, [](T &t) { t.pressTool("ic_rotate_anticlockwise"); }},
    {"tool bar lock", T::texts, one, [](T &t) { t.pressTool("ic_layer_lock"); }},
    // Text panel, with its text style section.
    {"text content", T::texts, one, [](T &t) { T::typeInField(t.row({"content"}), "!"); }},
    {"text bound to a variable", T::texts, one, [](T &t) { T::pickMenuRow(t.row({"source"}), 2); }, T::bindU},
    {"text back to fixed content", T::texts, one, [](T &t) { T::pickMenuRow(t.row({"source"}), 0); }, T::bindTU},
    {"text variable title shown", T::texts, one, [](T &t) { T::click(t.row({"source"})->findChild<LabelButton *>()); }, T::bindTU},
    {"text variable value typed", T::texts, one, [](T &t) { T::typeInField(t.row({"content"}), "!"); }, T::bindTU},
    {"text font family", T::texts, one, [](T &t) { T::pickMenuRow(t.row({"style", "font", "family"}), 1); }},
    {"text font size list", T::texts, one, [](T &t) { T::pickSize(t.sizeRow({"style", "font", "size"}), 30); }},
    {"text alignment", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "align"}), 1)); }},
    {"text tiling alignment", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "align"}), 4)); }},
    {"text font size by page key", T::texts, one, [](T &t) {
        QLineEdit *edit = t.sizeRow({"style", "font", "size"})->box()->lineEdit();
        T::click(edit);
        edit->setFocus();
        // A single key steps the value, with no Return after it. Leaving the box afterwards must
        // not add another step for the same change.
        QTest::keyClick(edit, Qt::Key_PageUp);
        edit->clearFocus();
    }},
    {"text word spacing", T::texts, one, [](T &t) { T::keyInBox(t.row({"style", "spacing", "word"})); }},
    {"text line spacing typed", T::texts, one, [](T &t) { T::typeInBox(t.row({"style", "spacing", "line"}), "4"); }},
    {"text width ratio", T::texts, one, [](T &t) { T::keyInBox(t.row({"style", "ratio_w"}), Qt::Key_Down); }},
    {"text height ratio typed", T::texts, one, [](T &t) { T::typeInBox(t.row({"style", "ratio_h"}), "150"); }},
    {"text bold", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "decoration"}), 0)); }},
    {"text italic", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "decoration"}), 1)); }},
    {"text underline", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "decoration"}), 2)); }},
    {"text strike-through", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "decoration"}), 3)); }},
    {"text reverse", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "decoration"}), 4)); }},
    {"text colour", T::texts, one, [](T &t) { T::click(T::nthButton(t.row({"style", "color"}), 2)); }},
    // Barcode and QR panel.
    {"barcode content", T::barcodes, one, [](T &t) { T::typeInField(t.row({"fixed"}), "9"); }},
    {"barcode bound to a variable", T::barcodesAndText, one, [](T &t) { T::pickMenuRow(t.row({"source"}), 2); }, T::bindU},
    {"barcode back to fixed content", T::barcodesAndText, one, [](T &t) { T::pickMenuRow(t.row({"source"}), 0); }, T::bindTU},
    {"barcode variable value typed", T::barcodesAndText, one, [](T &t) { T::typeInField(t.row({"fixed"}), "9"); }, T::bindTU},
    {"barcode serial tab", T::barcodes, one, [](T &t) { T::click(T::nthButton(t.row({"tabs"}), 1)); }},
    {"barcode time tab", T::barcodes, one, [](T &t) { T::click(T::nthButton(t.row({"tabs"}), 2)); }},
    {"barcode symbology", T::barcodes, one, [](T &t) { T::pickMenuRow(t.row({"settings", "zoom", "code"}), 1); }},
    {"barcode zoom", T::barcodes, one, [](T &t) { T::pickMenuRow(t.row({"settings", "zoom", "zoom"}), 1); }},
    {"barcode text position", T::barcodes, one, [](T &t) { T::click(T::nthButton(t.row({"settings", "position"}), 1)); }},
    {"barcode font family", T::barcodes, one, [](T &t) { T::pickMenuRow(t.row({"settings", "font", "family"}), 1); }},
    {"barcode text height list", T::barcodes, one, [](T &t) { T::pickSize(t.sizeRow({"settings", "font", "size"}), 20); }},
    {"barcode text alignment", T::barcodes, one, [](T &t) { T::click(T::nthButton(t.row({"settings", "align"}), 2)); }},
    {"barcode colour", T::barcodes, one, [](T &t) { T::click(T::nthButton(t.row({"settings", "color"}), 2)); }},
    {"QR code symbology", T::qrCodes, one, [](T &t) { T::pickMenuRow(t.row({"settings", "zoom", "code"}), 1); }},
    {"QR code bound to a variable", T::qrCodesAndText, one, [](T &t) { T::pickMenuRow(t.row({"source"}), 2); }, T::bindU},
    {"QR code colour", T::qrCodes, one, [](T &t) { T::click(T::nthButton(t.row({"settings", "color"}), 2)); }},
    // Date/time panel.
    {"date format", T::dates, one, [](T &t) { T::pickMenuRow(t.row({"time", "date_format"}), 2); }},
    {"time format", T::dates, one, [](T &t) { T::pickMenuRow(t.row({"time", "time_format"}), 3); }},
    {"date changes with time", T::dates, one, [](T &t) { T::click(t.row({"time", "now"})->findChild<LabelButton *>()); }},
    {"date year", T::dates, one, [](T &t) { T::keyInBox(t.row({"time", "fixed_0", "time_year"})); }},
    {"time minute typed", T::dates, one, [](T &t) { T::typeInBox(t.row({"time", "fixed_1", "time_minute"}), "45"); }},
    {"date live offset day", T::liveDates, one, [](T &t) { T::keyInBox(t.row({"time", "offset_0", "time_offset_day"})); }},
    {"date live offset hour typed", T::liveDates, one, [](T &t) { T::typeInBox(t.row({"time", "offset_1", "time_offset_hour"}), "5"); }},
    {"date bold", T::dates, one, [](T &t) { T::click(T::nthButton(t.row({"style", "decoration"}), 0)); }},
    {"date text size list", T::dates, one, [](T &t) { T::pickSize(t.sizeRow({"style", "font", "size"}), 20); }},
    // Serial-number panel.
    {"serial kind", T::serials, one, [](T &t) { T::pickMenuRow(t.row({"serial", "kind"}), 1); }},
    {"serial start", T::serials, one, [](T &t) { T::typeInField(t.row({"serial", "serial"}), "7"); }},
    {"serial interval", T::serials, one, [](T &t) { T::keyInBox(t.row({"serial", "serial_interval"})); }},
    {"serial prefix", T::serials, one, [](T &t) { T::typeInField(t.row({"serial", "serial_prefix"}), "No."); }},
    {"serial interval typed", T::serials, one, [](T &t) { T::typeInBox(t.row({"serial", "serial_interval"}), "5"); }},
    {"serial bold", T::serials, one, [](T &t) { T::click(T::nthButton(t.row({"style", "decoration"}), 0)); }},
    {"serial suffix", T::serials, one, [](T &t) { T::typeInField(t.row({"serial", "serial_suffix"}), "#"); }},
    // Table panel: text, structure and border sections.
    {"table font family", T::tables, one, [](T &t) { T::pickMenuRow(t.row({"text_set", "font", "family"}), 1); }},
    {"table text size list", T::tables, one, [](T &t) { T::pickSize(t.panelFind<LabelFontSizeDropdown>(), 20); }},
    {"table text size by arrow", T::tables, one, [](T &t) {
        // The table panel's size control is found by its type here, as in the list case before it,
        // and its line edit is driven directly.
        QLineEdit *edit = t.panelFind<LabelFontSizeDropdown>()->box()->lineEdit();
        T::click(edit);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Up);
        edit->clearFocus();
    }},
    {"table text alignment", T::tables, one, [](T &t) { T::click(T::nthButton(t.row({"align"}), 2)); }},
    {"table word spacing", T::tables, one, [](T &t) { T::keyInBox(t.row({"spacing", "word"})); }},
    {"table line spacing typed", T::tables, one, [](T &t) { T::typeInBox(t.row({"spacing", "line"}), "4"); }},
    {"table bold", T::tables, one, [](T &t) { T::click(T::nthButton(t.row({"decoration"}), 0)); }},
    {"table italic", T::tables, one, [](T &t) { T::click(T::nthButton(t.row({"decoration"}), 1)); }},
    {"table underline", T::tables, one, [](T &t) { T::click(T::nthButton(t.row({"decoration"}), 2)); }},
    {"table strike-through", T::tables, one, [](T &t) { T::click(T::nthButton(t.row({"decoration"}), 3)); }},
    {"table text colour", T::tables, one, [](T &t) { T::click(T::nthButton(t.row({"text_set", "color"}), 2)); }},
    {"table row above", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"table_move_rows_up"})); }},
    {"table row below", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"table_move_rows_down"})); }},
    {"table delete row", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"table_delete_row"})); }},
    {"table delete column", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"table_delete_column"})); }},
    {"table column left", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"table_move_column_left"})); }},
    {"table column right", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"table_move_column_right"})); }},
    {"table row count by arrow", T::tables, one, [](T &t) { T::keyInBox(t.row({"counts", "table_row_count"})); }},
    {"table column count typed", T::tables, one, [](T &t) { T::typeInBox(t.row({"counts", "table_column_count"}), "5"); }},
    {"table row height held arrow", T::tables, one, [](T &t) { T::keyInBox(t.row({"cells", "table_row_height"}), Qt::Key_Up, 3); }},
    {"table column width typed", T::tables, one, [](T &t) { T::typeInBox(t.row({"cells", "table_column_width"}), "12"); }},
    {"table automatic width", T::tables, one, [](T &t) { T::click(t.row({"table_row_auto_width"})); }},
    {"table border style", T::tables, one, [](T &t) { t.selectCell(); T::pickMenuRow(t.row({"style_width", "style"}), 3); }},
    {"table border width", T::tables, one, [](T &t) { t.selectCell(); T::keyInBox(t.row({"style_width", "width"}), Qt::Key_PageUp); }},
    {"table border top", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"icon_border_top"})); }},
    {"table border bottom", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"icon_border_bottom"})); }},
    {"table border left", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"icon_border_left"})); }},
    {"table border right", T::tables, one, [](T &t) { t.selectCell(); T::click(t.row({"icon_border_right"})); }},
    {"table border colour", T::tables, one, [](T &t) { t.selectCell(); T::click(T::nthButton(t.row({"table_border_settings", "color"}), 2)); }},
    // Variable values panel.
    {"variable value typed", T::texts, {}, [](T &t) { T::typeInField(t.row({"v1"}), "!"); }, T::dataRows},
    // Image and material panels.
    {"image effect jitter", T::images, one, [](T &t) { T::click(t.row({osTr("image_effect_Jitter")})); }},
    {"image scale zoom", T::images, one, [](T &t) { T::click(t.row({osTr("image_zoom_scale")})); }},
    {"image colour", T::images, one, [](T &t) { T::click(T::nthButton(t.row({"color"}), 2)); }},
    {"material colour", T::materials, one, [](T &t) { T::click(T::nthButton(t.row({"color"}), 2)); }},
    // Line and shape panels.
    {"line angle", T::lines, one, [](T &t) { T::keyInBox(t.row({"angle_length", "angle"})); }},
    {"line length", T::lines, one, [](T &t) { T::keyInBox(t.row({"angle_length", "shape_length"})); }},
    {"line style", T::lines, one, [](T &t) { T::pickMenuRow(t.row({"style_thickness", "style"}), 2); }},
    {"line thickness", T::lines, one, [](T &t) { T::keyInBox(t.row({"style_thickness", "thickness"})); }},
    {"line colour", T::lines, one, [](T &t) { T::click(T::nthButton(t.row({"color"}), 2)); }},
    {"shape corner", T::shapes, one, [](T &t) { T::keyInBox(t.row({"corner_fill", "corner"})); }},
    {"shape fill", T::shapes, one, [](T &t) { T::pickMenuRow(t.row({"corner_fill", "fill"}), 1); }},
    {"shape style", T::shapes, one, [](T &t) { T::pickMenuRow(t.row({"style_thickness", "style"}), 3); }},
    {"shape thickness typed", T::shapes, one, [](T &t) { T::typeInBox(t.row({"style_thickness", "thickness"}), "3"); }},
    {"shape colour", T::shapes, one, [](T &t) { T::click(T::nthButton(t.row({"color"}), 2)); }},
};
// clang-format on

TEST_F(UndoEveryEditTest, EachControlIsOneStepThatUndoAndRedoRestoreExactly)
{
    // All cases run in one test, so each round has to set up everything again. The trace adds the
    // control's name to any failure inside the round, which would otherwise point at the same
    // lines for every case.
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.control);
        // The old frame goes first, while the label it shows is still there; only then is that
        // label replaced.
        frame.reset();
        makeLabel(c.label());
        showFrame(std::make_shared<FontsHost>());
        // Runs once the frame is shown but before the selection and the measured change. The check
        // matters because calling an empty std::function throws, and many cases have no setup.
        if (c.setup)
            c.setup(*this);
        // Wide enough that no bar has to scroll or squeeze its buttons.
        frame->resize(1800, 900);
        // The helpers end an edit by taking the focus away, and a widget really has the focus only
        // in an active window. The second call makes the frame active within the application
        // without waiting for the window system.
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
        // Comes after the setup, so the panel for the selection is built with the variables
        // already bound.
        select(c.selected);
        // The change is passed as a callable so that the helper can look at the document before
        // and after it, then undo and redo it. The fixture is captured by reference, which is
        // enough as the call ends before the round does.
        undo_test::expectOneStepThatUndoAndRedoRestore(*controller, *frame, [&] { c.change(*this); });
    }
}

// An arrow moves the cells of the table that undo put back, once, although the panels it rebuilds add
// tooltips of their own; the table undo took off the canvas, which a panel row on its way out may still
// hold, no longer follows the keyboard.
TEST_F(UndoEveryEditTest, AnArrowMovesTheCellsOfTheTablePutBackByUndoOnce)
{
    makeLabel(tables());
    showFrame(std::make_shared<FontsHost>());
    select(one);
    // Holding the pointer keeps the node alive after undo has taken it off the label. Its
    // selection can then still be read at the end, and its address cannot be given to the new
    // node, which would spoil the comparison below.
    const auto old = std::dynamic_pointer_cast<MvTableNode>(controller->getNode(QStringLiteral("t")));
    ASSERT_TRUE(old);
    old->selection = LvTableSelection(0, 0);
    // Starts the undo history from here, so the single edit that follows is the one the undo
    // button takes back.
    controller->initNodesStack();
    // The first decoration button is the bold one. The edit itself does not matter; it only gives
    // undo something to take back.
    click(nthButton(row({"decoration"}), 0));
    pressTop("tbar_undo");
    // Looked up again by its key, because undo puts a different node object in place. If it were
    // the same object, the test could not tell the table put back from the one taken off, hence
    // the fatal check.
    const auto back = std::dynamic_pointer_cast<MvTableNode>(controller->getNode(QStringLiteral("t")));
    ASSERT_TRUE(back && back != old);
    // The cell selection is no part of the document.
    back->selection = LvTableSelection(0, 0);

    QWidget *canvas = frame->canvas();
    // The clicks on the panel and the bar may have left the keyboard elsewhere, so the canvas is
    // given the focus. This is asserted before the key is sent, since the rest says nothing if
    // something else holds it.
    canvas->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusObject(), canvas);
    // Down goes from (0, 0) to (1, 0), one row on in the same column. A key handled twice would
    // not stop there, and one not handled would leave (0, 0).
    QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_EQ(back->selection, LvTableSelection(1, 0));
    // The table taken off keeps the cell it was given before the edit. Had it still followed the
    // keyboard, it would have moved to (1, 0) along with the new one.
    EXPECT_EQ(old->selection, LvTableSelection(0, 0));
}

} // namespace
