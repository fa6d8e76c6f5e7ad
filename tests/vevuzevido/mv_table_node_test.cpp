/*
 * Checks table nodes from three sides: reading and writing their JSON record, copying and drawing
 * them, and editing their cells on a canvas. The record tests start from one golden fixture,
 * change a single thing in it and read it back, so each expected number comes from that fixture.
 * The adapter tests create tables through a controller, as a label size is needed to work out
 * theirs. The editing tests share a fixture that attaches a table to an editor, then send taps and
 * key releases and look at the selection, the typing state and the undo steps.
 */
#include "label_document/nodes/mv_table_node.h"

#include "ostrel/label_json_util.h"
#include "ostrel/lv_table_gesture.h"
#include "label_document/entity/mv_node_helpers.h"
#include "vevuzevido/entity/mv_table_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/mivora_json.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QByteArray tableFixture()
{
    // The macro is a string literal set by the build, so the two literals join at compile time. A
    // file that does not open gives an empty array.
    QFile file(QStringLiteral(VEVUZEVIDO_FIXTURES "/table_node_golden.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Json goldenTable()
{
    // An empty fixture makes the parser throw here, so a missing file ends the calling test with
    // an exception.
    return Json::parse(tableFixture().toStdString());
}

// The golden record without the keys whose defaults are in question.
Json bareTable()
{
    Json record = goldenTable();
    for (const char *key : {"color", "text_align", "text_color", "border_color", "border_type", "border_width"})
        record.erase(key);
    return record;
}

std::unique_ptr<MivoraController> tableEditor(QSizeF mm)
{
    MivoraControllerArgs args;
    // The size is in millimetres. With the controller's other arguments at their defaults a
    // millimetre is 3 points, so 50 x 30 becomes 150 x 90 points.
    args.size = mm;
    return std::make_unique<MivoraController>(args);
}

std::shared_ptr<MvTableNode> newTable(MivoraController &editor)
{
    MvTableAdapter adapter;
    // The node arrives through a future, and result() waits for it. The cast gives null if the
    // adapter built some other node type.
    return std::dynamic_pointer_cast<MvTableNode>(adapter.createNode(editor, {}, QPointF(5, 6), std::nullopt).result());
}

QKeyEvent release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The table acts on key releases and not on presses, so that is the event type built here.
    return QKeyEvent(QEvent::KeyRelease, key, modifiers);
}

} // namespace

TEST(MvTableNode, GoldenRecordWritesBackByteForByte)
{
    const QByteArray golden = tableFixture();
    // Checked before parsing, since the parser would throw on empty text and hide the real cause,
    // a fixture that was not read.
    ASSERT_FALSE(golden.isEmpty());
    const LabelNodePtr node = MvNodeHelpers::fromJson(Json::parse(golden.toStdString()));
    ASSERT_TRUE(std::dynamic_pointer_cast<MvTableNode>(node));
    // dump() writes compact JSON in insertion order and the fixture is not trimmed, so the file
    // must hold no extra spaces, no other key order and no final line break.
    EXPECT_EQ(QByteArray::fromStdString(node->toJson().dump()), golden);
}

TEST(MvTableNode, ReaderDefaultsDifferFromTheToolTable)
{
    // With the six keys gone the reader has to fill in its own defaults, and these must stay apart
    // from what the tool gives a new table: left alignment here, centred below.
    const auto read = MvTableNode::fromJson(bareTable());
    EXPECT_EQ(read->color().rgba(), 0xFFFFFFFF);
    EXPECT_EQ(read->textAlign, TableTextAlign::left);
    EXPECT_EQ(read->borderWidth, 1.0);
    EXPECT_EQ(read->borderType, LvLineType::solidLine);

    auto editor = tableEditor({50, 30});
    EXPECT_EQ(newTable(*editor)->textAlign, TableTextAlign::center);
    // The cells carry their own alignment besides the table's, so one from the middle row is
    // checked as well.
    EXPECT_EQ(newTable(*editor)->rowDataSource[1].children[2].textAlign, TableTextAlign::center);
}

TEST(MvTableNode, RowsAndBorderListsOfTheWrongLengthAreRebuilt)
{
    Json threeRows = goldenTable();
    threeRows["row_data_source"].push_back(threeRows["row_data_source"][0]);
    // The golden table has two rows. A third row makes the list disagree with the row count, so
    // the whole list is replaced by two empty rows of equal height and nothing of the written
    // texts survives.
    const auto fresh = MvTableNode::fromJson(threeRows);
    ASSERT_EQ(fresh->rowDataSource.size(), 2u);
    for (const LvTableRowData &row : fresh->rowDataSource) {
        EXPECT_EQ(row.height, 20.0); // 40 / 2
        EXPECT_EQ(row.children[0].text, QString());
    }
    const auto kept = MvTableNode::fromJson(goldenTable());
    // The counterpart: with the right number of rows the written cells are kept.
    EXPECT_EQ(kept->rowDataSource[1].children[1].text, QStringLiteral("2.50"));

    // A text among the line arrays is skipped: three arrays remain and are kept as written.
    Json withText = goldenTable();
    // A reference into the record, so the edits through it show up in both reads below.
    auto &lines = withText["horizontal_border_rows"];
    lines.insert(lines.begin() + 1, "stray");
    // Two rows need three horizontal lines. The red first side comes from the record, so seeing it
    // proves that the written list was used.
    EXPECT_EQ(MvTableNode::fromJson(withText)->horizontalBorderRows[0][0].color.rgba(), 0xFFFF0000);
    // One array fewer after the skip: the list is rebuilt from the default border.
    lines.erase(lines.begin() + 2);
    // The list was line, text, line, line. Removing index 2 leaves line, text, line, which is two
    // arrays where three are needed, so the red side gives way to default black.
    EXPECT_EQ(MvTableNode::fromJson(withText)->horizontalBorderRows[0][0].color.rgba(), 0xFF000000);
}

TEST(MvTableNode, StrictReaderRefusesTheRecord)
{
    // A null value means that the key is removed from the record. The other two entries put whole
    // numbers where the reader insists on floating-point ones: 12 for 12.0, and 80 beside 40.0.
    const std::vector<std::pair<const char *, Json>> broken = {
        {"lock", nullptr},          {"ratio_box", nullptr},      {"auto_width", nullptr},
        {"text_size", 12},          {"column_count", nullptr},   {"column_widths", Json::array({80, 40.0})},
    };
    for (const auto &[key, value] : broken) {
        // A fresh copy each time, so that a single broken key is the only possible cause of the
        // exception.
        Json record = goldenTable();
        if (value.is_null())
            record.erase(key);
        else
            record[key] = value;
        EXPECT_THROW(MvNodeHelpers::fromJson(record), JsonTypeError) << key;
    }
    // A whole-number height, or a row that is no map, fails even where the row list is then replaced.
    for (const Json &row : {Json{{"height", 30}, {"children", Json::array()}}, Json("row")}) {
        Json record = goldenTable();
        // An extra row alone only leads to a rebuilt list, as tested above. The exception shows
        // that the rows are read strictly before their number is compared.
        record["row_data_source"].push_back(row);
        EXPECT_THROW(MvTableNode::fromJson(record), JsonTypeError) << row.dump();
    }
}

TEST(MvTableAdapter, NewTableIsHalfTheLabelAtTwoToOne)
{
    // The width is half the label's and the height is half of that width: 150 / 2 = 75 and 75 / 2
    // = 37.5. The square label gives 300 x 150, so the height follows the table's width and not
    // the label's height.
    const std::vector<std::pair<QSizeF, QSizeF>> cases = {
        {{50, 30}, {75, 37.5}},    // 150 x 90 points
        {{200, 200}, {300, 150}},  // 600 x 600 points
    };
    for (const auto &[mm, expected] : cases) {
        auto editor = tableEditor(mm);
        const auto table = newTable(*editor);
        EXPECT_EQ(table->realSize(), expected);
        // The position passed in by newTable is taken unchanged, without centring the table on it.
        EXPECT_EQ(table->offset(), QPointF(5, 6));
        EXPECT_EQ(table->color().rgba(), 0xFFFFFFFF);
        EXPECT_EQ(table->rowCount, 3);
        EXPECT_EQ(table->label, MvTableNode::defLabel());
    }
}

TEST(MvTableNode, CopyRules)
{
    const auto table = MvTableNode::fromJson(goldenTable());
    const auto copy = std::dynamic_pointer_cast<MvTableNode>(table->copy({.key = QStringLiteral("7")}));
    EXPECT_EQ(copy->offset(), table->offset()); // exactly over it
    EXPECT_EQ(copy->label, table->label);
    EXPECT_EQ(copy->key, QStringLiteral("7"));
    // The copy must match the source in every written key, the id excepted.
    Json expected = table->toJson();
    expected["id"] = "7";
    EXPECT_EQ(copy->toJson(), expected);

    // Changes the widths, a cell and a border side of the copy in turn. The source must keep its
    // values, so none of these lists may be shared between the two nodes.
    copy->columnWidth(0, 10.0);
    copy->rowDataSource[0].children[0].text = QStringLiteral("changed");
    copy->horizontalBorderRows[0][0].width = 4.0;
    EXPECT_EQ((*table->columnWidths)[0], 80.0);
    EXPECT_EQ(table->rowDataSource[0].children[0].text, QStringLiteral("Item"));
    EXPECT_EQ(table->horizontalBorderRows[0][0].width, 2.0);

    // An offset given by the caller replaces the source's position.
    EXPECT_EQ(table->copy({.offset = QPointF(1, 2)})->offset(), QPointF(1, 2));

    auto editor = tableEditor({50, 30});
    editor->add(table);
    // Passing a controller turns the copy into a paste: it moves by 10 points both ways and gets a
    // name derived from the source's. Without one, as above, place and label stay the same.
    const auto pasted = table->copy({.controller = editor.get()});
    EXPECT_EQ(pasted->offset(), table->offset() + QPointF(10, 10));
    EXPECT_TRUE(pasted->label->startsWith(QStringLiteral("Prices-")));
}

TEST(MvTableNode, HasRedColor)
{
    auto table = MvTableNode::fromJson(bareTable());
    // The golden table has a red top line and a red cell text.
    EXPECT_TRUE(table->hasRedColor());
    // Takes away one of the two red parts; the top line alone must still be enough for a red
    // answer.
    table->rowDataSource[0].children[1].textColor = Qt::black;
    EXPECT_TRUE(table->hasRedColor());
    // Blackens each side of the top line, because one red side left over would keep the answer
    // true.
    for (LvTableBorderSide &side : table->horizontalBorderRows[0])
        side.color = Qt::black;
    EXPECT_FALSE(table->hasRedColor());
    // The first index is the row and the second the side within it, so this is a single vertical
    // side in the second row.
    table->verticalBorderRows[1][2].color = QColor::fromRgba(0xFFFF0000);
    EXPECT_TRUE(table->hasRedColor());
    table->verticalBorderRows[1][2].color = QColor::fromRgba(0xFEFF0000); // not opaque: not red
    EXPECT_FALSE(table->hasRedColor());

    // The editor asks its tables: a white table with one red side needs the red layer.
    auto editor = tableEditor({50, 30});
    // The editor keeps this same node object, which is why the colour changed after adding it is
    // seen by the second question to the editor.
    editor->add(table);
    EXPECT_FALSE(editor->hasRedColorNode());
    table->verticalBorderRows[1][2].color = QColor::fromRgba(0xFFFF0000);
    EXPECT_TRUE(editor->hasRedColorNode());
}

TEST(MvTableNode, AutoWidthMovesAlongOneAxisOnly)
{
    struct Case {
        bool autoWidth;
        int quarterTurns;
        QPointF expected;
    };
    // The golden table stands at (10.5, 20) and is asked to move to (50, 60). With automatic width
    // and no turn x stays at 10.5 and only y follows. After one quarter turn the axes swap: x
    // follows and y stays at 20. Without automatic width both follow.
    for (const Case &c : {Case{false, 0, {50, 60}}, Case{true, 0, {10.5, 60}}, Case{true, 1, {50, 20}}}) {
        auto table = MvTableNode::fromJson(goldenTable());
        table->autoWidth = c.autoWidth;
        table->quarterTurns = c.quarterTurns;
        table->forceUpdate(QPointF(50, 60));
        EXPECT_EQ(table->offset(), c.expected) << c.autoWidth << c.quarterTurns;
    }
}

TEST(MvTableNode, TwoColourLayersSplitBordersFromTexts)
{
    // A table with red borders and big black texts, filling most of a 40 x 30 mm label.
    auto table = MvTableNode::fromJson(goldenTable());
    // Every side gets the same thick red, so any black pixel in the result can only come from the
    // texts.
    for (auto *lines : {&table->horizontalBorderRows, &table->verticalBorderRows})
        for (LvTableBorderLine &line : *lines)
            for (LvTableBorderSide &side : line)
                side = LvTableBorderSide(QColor::fromRgba(0xFFFF0000), 3.0);
    for (LvTableRowData &row : table->rowDataSource)
        for (LvTableRowChildData &cell : row.children) {
            cell.text = QStringLiteral("MMMM");
            cell.textColor = Qt::black;
            cell.textSize = 14;
        }
    // The size is in points at 3 points per millimetre, so 120 x 90 stands for 40 x 30 mm. The
    // white background counts as neither red nor dark below.
    const Json document = {{"schema", {{"size", {{"width", 120.0}, {"height", 90.0}}}, {"scale", 3.0}, {"circular", false},
                                       {"quarter_turns", 0}, {"background_color", 0xFFFFFFFF}}},
                           {"templates", {table->toJson()}}};
    // Renders the document with one colour layer kept and returns how many pixels are red and how
    // many are dark.
    const auto count = [&](DrawImageNodeKeepColor layer) {
        const auto result = MivoraJson::toImageBackgroundColor(document, 12, layer).result();
        EXPECT_TRUE(result.pngBytes);
        // The fixed pixel format lets the pixels be compared with an ARGB constant, whatever
        // format the PNG decodes to.
        const QImage image = QImage::fromData(*result.pngBytes, "PNG").convertToFormat(QImage::Format_ARGB32);
        int red = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Counts only exact opaque red, so blended edge pixels are left out.
                red += p == 0xFFFF0000;
                // Both red and green must be low. Pure red has a red channel of 255 and so is not
                // taken for dark.
                dark += qRed(p) < 100 && qGreen(p) < 100;
            }
        return std::pair(red, dark);
    };
    // The absent colour must be exactly zero in each layer. The lower bounds for the present one
    // only show that something was drawn, and leave room for differences in fonts and edges.
    const auto [redInRed, darkInRed] = count(DrawImageNodeKeepColor::red);
    EXPECT_GT(redInRed, 1000);
    EXPECT_EQ(darkInRed, 0);
    const auto [redInBlack, darkInBlack] = count(DrawImageNodeKeepColor::black);
    EXPECT_EQ(redInBlack, 0);
    EXPECT_GT(darkInBlack, 100);
}

// Cell selection and editing on an editor's canvas.
struct TableEditing : ::testing::Test {
    std::unique_ptr<MivoraController> editor = tableEditor({100, 60});
    std::shared_ptr<MvTableNode> table;

    void SetUp() override
    {
        LvTableNodeArgs args;
        args.columnCount = 4;
        table = std::make_shared<MvTableNode>(QPointF(0, 0), QSizeF(120, 90), args);
        editor->add(table);
        // The table must be selected on the canvas, or its keyboard handler ignores the keys the
        // tests send.
        editor->select(table->key);
        // Drawing on the label canvas attaches the table to it and runs its init.
        QImage canvas(120, 90, QImage::Format_ARGB32);
        QPainter painter(&canvas);
        table->build(painter, table->realSize(), {editor.get(), editor.get()});
        // Comes after the table is added, so the first recorded state already holds it and an undo
        // brings back the table with its empty cells.
        editor->initNodesStack();
    }
    // A tap in the middle of a cell, through the table's pointer layer.
    void tap(int row, int column)
    {
        // Each tap gets a new gesture object, so what distinguishes a second tap from a first must
        // be kept by the table and the editor.
        LvTableGesture gesture(*table, editor.get());
        // The offsets are cell edges, one more than there are cells, so index + 1 is valid for the
        // last cell too. Column 2 runs from 60 to 90 and is tapped at 75.
        const std::vector<double> x = table->columnOffsets(), y = table->rowOffsets();
        gesture.onTapUp(QPointF((x[column] + x[column + 1]) / 2, (y[row] + y[row + 1]) / 2));
        // Nothing repaints after a tap here, so the cell views are brought up to date by hand
        // before a test reads them.
        table->updateCellViews();
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event = release(k, modifiers);
        // The handler returns false whether or not the key changed the selection.
        EXPECT_FALSE(table->keyboardHandler(event));
    }
    bool typing(int row, int column) { return table->cellState(row, column)->inputActive; }
};

TEST_F(TableEditing, ArrowsMoveAndShiftArrowsWidenTheSelection)
{
    struct Case {
        LvTableSelection from;
        int key;
        Qt::KeyboardModifiers modifiers;
        LvTableSelection to;
    };
    // Selections read first row, first column, last row, last column. A plain arrow starts from
    // the first cell and drops the range, so Left takes {1, 1, 2, 2} to {1, 0}. With Shift the
    // edge on the arrow's side moves out by one, so Right gives {1, 1, 2, 3}. At the table's
    // border the selection stays as it is, and other keys do nothing.
    const std::vector<Case> cases = {
        {{1, 1, 2, 2}, Qt::Key_Left, Qt::NoModifier, {1, 0}},
        {{1, 1, 2, 2}, Qt::Key_Right, Qt::ShiftModifier, {1, 1, 2, 3}},
        {{1, 1, 2, 2}, Qt::Key_Down, Qt::NoModifier, {2, 1}},
        {{1, 1, 2, 2}, Qt::Key_Up, Qt::ShiftModifier, {0, 1, 2, 2}},
        {{0, 3}, Qt::Key_Right, Qt::NoModifier, {0, 3}},
        {{0, 1}, Qt::Key_Up, Qt::ShiftModifier, {0, 1}},
        {{2, 0}, Qt::Key_Down, Qt::ShiftModifier, {2, 0}},
        {{1, 2}, Qt::Key_A, Qt::NoModifier, {1, 2}},
    };
    for (const Case &c : cases) {
        table->selection = c.from;
        key(c.key, c.modifiers);
        EXPECT_EQ(table->selection, c.to) << c.from.toString().toStdString() << " key " << c.key;
    }
    // Only the release counts, once: presses and auto-repeated releases do nothing.
    table->selection = LvTableSelection(0, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The last argument marks the event as an auto-repeat.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    table->keyboardHandler(press);
    table->keyboardHandler(repeat);
    EXPECT_EQ(table->selection, LvTableSelection(0, 0));
    // A table not selected on the canvas ignores the keys.
    editor->deselectAll();
    key(Qt::Key_Right);
    EXPECT_EQ(table->selection, LvTableSelection(0, 0));
}

TEST_F(TableEditing, SecondTapTypesThirdTapEnds)
{
    tap(1, 2);
    EXPECT_EQ(table->selection, LvTableSelection(1, 2));
    EXPECT_FALSE(typing(1, 2));
    tap(1, 2);
    EXPECT_TRUE(typing(1, 2));
    EXPECT_TRUE(table->cellEditing);
    EXPECT_TRUE(table->editsInPlace());
    // The editor gives up its shortcuts during typing, so that keys reach the text field and do
    // not trigger commands.
    EXPECT_TRUE(editor->keyboardShortcuts().isEmpty());
    EXPECT_TRUE(editor->mouseDown());

    // While typing, the arrows are the field's.
    key(Qt::Key_Right);
    EXPECT_EQ(table->selection, LvTableSelection(1, 2));

    // Taken after typing has begun, so the difference below counts just what the edit itself
    // records.
    const std::size_t steps = editor->nodesStack.undoCount();
    table->inputText(1, 2, QStringLiteral("a"));
    table->inputText(1, 2, QStringLiteral("abc"));
    EXPECT_EQ(table->rowDataSource[1].children[2].text, QStringLiteral("abc"));
    tap(1, 2);
    EXPECT_FALSE(typing(1, 2));
    EXPECT_FALSE(table->cellEditing);
    EXPECT_FALSE(editor->keyboardShortcuts().isEmpty());
    EXPECT_FALSE(editor->mouseDown());
    // Two text changes and the closing tap make one undo step, recorded when typing ends.
    EXPECT_EQ(editor->nodesStack.undoCount(), steps + 1);

    editor->undo();
    // Undo reads the nodes back as new objects, so the table is looked up again by key; the old
    // pointer would still show the typed text.
    const auto restored = std::dynamic_pointer_cast<MvTableNode>(editor->getNode(table->key));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->rowDataSource[1].children[2].text, QString());
}

TEST_F(TableEditing, TappingAnotherCellEndsTyping)
{
    tap(0, 0);
    tap(0, 0);
    ASSERT_TRUE(typing(0, 0));
    // This tap ends the typing and selects the new cell, but does not start typing there; that
    // takes a second tap on it.
    tap(2, 3);
    EXPECT_FALSE(typing(0, 0));
    EXPECT_FALSE(typing(2, 3));
    EXPECT_FALSE(table->cellEditing);
    EXPECT_EQ(table->selection, LvTableSelection(2, 3));
    // A tap on a cell of a range selection only selects it.
    table->selection = LvTableSelection(0, 0, 1, 1);
    // The cell lies inside the range, but typing starts only if it was the sole selected cell
    // beforehand.
    tap(0, 0);
    EXPECT_FALSE(typing(0, 0));
    EXPECT_EQ(table->selection, LvTableSelection(0, 0));
}

TEST_F(TableEditing, TheFieldKeepsClearOfDrawnSidesAndReachesPastTheRightOne)
{
    // Columns of 30 and rows of 30 points; the default sides are 1 wide.
    table->verticalBorderRows[1][0].width = 2;
    // Side k is the left side of column k and the right side of column k - 1, so this one narrows
    // both column 0 and column 1.
    table->verticalBorderRows[1][1].width = 2;
    table->verticalBorderRows[1][2].draw = false;
    // The borders were changed directly, so the views are refreshed before their boxes are
    // measured.
    table->updateCellViews();
    const double zoom = 2;
    struct Case {
        int column;
        double left;
        double right;
    };
    // The field keeps 0.1 away from a side. An outer side counts whole and an inner one by half,
    // as its other half lies in the neighbour: column 0 starts at 0 + 2 + 0.1 = 2.1 and its inner
    // limit is 30 - 1 - 0.1 = 28.9. A hidden side takes nothing, hence 60.1 for column 2. The
    // right edge then reaches 2 points beyond that limit.
    for (const Case &c : {Case{0, 2.1, 28.9 + 1 + 1},    // outer side whole, inner right side (width 2) half
                          Case{1, 31.1, 59.9 + 1 + 1},    // inner side of width 2 half; hidden right side
                          Case{2, 60.1, 89.4 + 1 + 1},    // hidden left side; inner right side of width 1 half
                          Case{3, 90.6, 118.9 + 1 + 1}}) { // outer right side whole
        const QRectF box = table->cellFieldBox(1, c.column, zoom);
        EXPECT_NEAR(box.left(), c.left, 1e-9) << c.column;
        EXPECT_NEAR(box.right(), c.right, 1e-9) << c.column;
        // Only the vertical sides narrow the field; its height stays that of the full row.
        EXPECT_EQ(box.top(), 30.0);
        EXPECT_EQ(box.height(), 30.0);
    }
}
