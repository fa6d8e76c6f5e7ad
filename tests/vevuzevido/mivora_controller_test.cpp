/*
 * Exercises the editor controller from construction through import, editing and export to undo,
 * with simple test nodes and fixture documents. The label's size is held in canvas units,
 * millimetres times unitScale, and comparisons and undo steps work on the document the controller
 * writes. An import returns an empty text on success; otherwise it returns the reason and leaves
 * the label as it was. The adapter factory, the logging rules and the message handler are
 * process-wide, so tests that change them also put them back.
 */
#include "doc_test_node.h"
#include "vevuzevido/entity/mv_base_adapter.h"
#include "label_document/entity/mv_node_helpers.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "ostrel/lv_table_node.h"
#include "vevuzevido/state/mivora_controller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

using Json = nlohmann::ordered_json;

// Trimming drops a line break at the end of the file, so the bytes can be compared with an export
// directly. A file that cannot be opened fails the test here, but the function still returns, with
// empty bytes.
static QByteArray controllerFixture(const char *name)
{
    QFile file(QStringLiteral(VEVUZEVIDO_FIXTURES) + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed();
}

// The id becomes the node's key, which is what select() takes. All these nodes are 40 by 20 with
// the text x, so tests vary only the code, the label and the offset.
static std::shared_ptr<DocTestNode> testNode(NodeCode code, const QString &id, const std::optional<QString> &label,
                                             QPointF offset = {})
{
    LabelNodeArgs args;
    args.key = id;
    args.label = label;
    args.offset = offset;
    return std::make_shared<DocTestNode>(code, QSizeF(40, 20), args, QStringLiteral("x"));
}

class MivoraControllerTest : public ::testing::Test {
protected:
    // Not used by name in the tests. As a fixture member it exists from before a test's body
    // starts until after it ends.
    DocTestNode::Readers readers;

    static std::unique_ptr<MivoraController> label(QSizeF mm = {40, 30}, QList<LabelNodePtr> nodes = {})
    {
        MivoraControllerArgs args;
        args.size = mm;
        args.nodes = std::move(nodes);
        auto controller = std::make_unique<MivoraController>(args);
        // Postponed callbacks are dropped, so a test sees only what the controller does at once.
        // Controllers built without this helper keep their own deferrer.
        controller->setDeferrer([](int, std::function<void()>) {});
        return controller;
    }
    static QSizeF sizeMm(const MivoraController &controller)
    {
        return controller.canvasSize / controller.unitScale;
    }
};

TEST_F(MivoraControllerTest, ConstructionAndUnits)
{
    auto controller = label({50, 30});
    // 50 by 30 mm at the starting scale of 3 units per millimetre. The same scale turns 37.5 units
    // into 12.5 mm further down.
    EXPECT_EQ(controller->canvasSize, QSizeF(150, 90));
    EXPECT_EQ(controller->unit, LabelUnit::mm);
    EXPECT_TRUE(controller->config->host()->isDefault());
    EXPECT_EQ(MvEditorUnits::ptToTypeUnit(*controller, 37.5), "12.5mm");
    EXPECT_EQ(MvEditorUnits::mmToTypeUnitSize(*controller, 2, 50, 30), "50.00*30.00mm");
    controller->updateTemplate(MivoraTemplateUpdate{.unitType = MvUnitType::inch});
    // 50 / 25.4 = 1.9685 and 30 / 25.4 = 1.1811, shown with the three places asked for. The 150
    // units below are the same 50 mm, and one inch is 25.4 * 3 = 76.2 units.
    EXPECT_EQ(MvEditorUnits::mmToTypeUnitSize(*controller, 3, 50, 30), "1.969*1.181inch");
    EXPECT_EQ(MvEditorUnits::ptToType(*controller, 150), 1.969);
    EXPECT_EQ(MvEditorUnits::typeToPt(*controller, 1), 76.2);
}

TEST_F(MivoraControllerTest, FontFolderIsNeverReplacedByAnEmptyOne)
{
    MivoraControllerArgs args;
    args.fontFolder = QStringLiteral("/fonts/editor");
    MivoraController editor(args);
    EXPECT_EQ(LabelCanvasController::lastFontDirectory, "/fonts/editor");
    // This controller is made without a font folder. Its own fontDirectory stays empty, but the
    // static lastFontDirectory, shared between controllers, must keep the folder the editor set.
    auto thumbnail = MivoraController::fromJson(controllerFixture("label_document_full.json"));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->fontDirectory, "");
    EXPECT_EQ(LabelCanvasController::lastFontDirectory, "/fonts/editor");
}

// startTurns is written straight to the controller, so it does not swap startMm; only the update
// under test can do that.
struct TemplateUpdateCase {
    const char *what;
    QSizeF startMm;
    int startTurns;
    MivoraTemplateUpdate update;
    QSizeF expectedMm;
    int expectedTurns;
};

TEST_F(MivoraControllerTest, UpdateTemplateCases)
{
    // Width and height swap only when the turns go between even and odd: 0 to 1 makes 40 by 30
    // into 30 by 40, while 1 to 3 and 0 to 2 leave it. A size in the same update wins over both
    // the swap and the squaring for circular labels, so the last row ends at 60 by 20 and not at
    // 20 by 60.
    const TemplateUpdateCase cases[] = {
        {"turn to odd swaps", {40, 30}, 0, {.quarterTurns = 1}, {30, 40}, 1},
        {"odd to odd keeps", {40, 30}, 1, {.quarterTurns = 3}, {40, 30}, 3},
        {"even to even keeps", {40, 30}, 0, {.quarterTurns = 2}, {40, 30}, 2},
        {"circular squares the larger side", {40, 30}, 0, {.circular = true}, {40, 40}, 0},
        {"circular with a size takes the size", {40, 30}, 0, {.circular = true, .size = QSizeF(25, 25)}, {25, 25}, 0},
        {"size in millimetres", {40, 30}, 0, {.size = QSizeF(60, 20)}, {60, 20}, 0},
        {"turn then size", {40, 30}, 0, {.quarterTurns = 1, .size = QSizeF(60, 20)}, {60, 20}, 1},
    };
    for (const auto &c : cases) {
        auto controller = label(c.startMm);
        controller->quarterTurns = c.startTurns;
        controller->updateTemplate(c.update);
        EXPECT_EQ(sizeMm(*controller), c.expectedMm) << c.what;
        EXPECT_EQ(controller->quarterTurns, c.expectedTurns) << c.what;
    }

    auto controller = label({40, 30});
    // The size is multiplied by the new scale, not the old one: 10 by 5 mm at 6 units per
    // millimetre is 60 by 30, where the starting scale of 3 would give 30 by 15.
    controller->updateTemplate(MivoraTemplateUpdate{.scale = 6.0, .size = QSizeF(10, 5)});
    EXPECT_EQ(controller->canvasSize, QSizeF(60, 30));
    controller->backgroundImage = std::make_shared<LvImage>(QByteArray("x"), std::nullopt, std::nullopt, LvImageType::bytes);
    controller->updateTemplate(MivoraTemplateUpdate{.backgroundColor = QColor(Qt::red), .removeBackgroundImage = true});
    EXPECT_FALSE(controller->backgroundImage);
    EXPECT_EQ(controller->backgroundColor, QColor(Qt::red));
    // Neither update recorded an undo step; updateTemplate leaves that to its caller.
    EXPECT_FALSE(controller->nodesStack.canUndo());
}

TEST_F(MivoraControllerTest, LabelRotationToggles)
{
    auto controller = label({40, 30});
    controller->onTBarLabelRotate();
    EXPECT_EQ(sizeMm(*controller), QSizeF(30, 40));
    // The second press undoes the first, so two presses end at 0 turns and not at 2.
    controller->onTBarLabelRotate();
    EXPECT_EQ(sizeMm(*controller), QSizeF(40, 30));
    EXPECT_EQ(controller->quarterTurns, 0);
    // From 3 the button goes to 1. Both are odd, so this press changes the turns without swapping
    // the size.
    controller->quarterTurns = 3;
    controller->onTBarLabelRotate();
    EXPECT_EQ(controller->quarterTurns, 1);
    EXPECT_EQ(sizeMm(*controller), QSizeF(40, 30));
}

TEST_F(MivoraControllerTest, DefaultNodeLabels)
{
    auto controller = label({40, 30}, {testNode(NodeCode::text, "1", "T"), testNode(NodeCode::text, "2", "T1"),
                                       testNode(NodeCode::barcode, "3", "B"), testNode(NodeCode::text, "4", "T3"),
                                       testNode(NodeCode::barcode, "5", "T2")});
    // Labels are counted per node code. Among the text nodes T, T1 and T3 are taken, so the gap T2
    // is filled; the barcode labelled T2 does not block it. For a barcode, plain T is still free
    // and is given without a number.
    EXPECT_EQ(controller->getDefNodeLabel(NodeCode::text, "T"), "T2");
    EXPECT_EQ(controller->getDefNodeLabel(NodeCode::barcode, "T"), "T");
    EXPECT_EQ(controller->getDefNodeLabel(NodeCode::barcode, "B"), "B1");
    EXPECT_EQ(controller->getDefNodeLabel(NodeCode::line, "Line"), "Line");

    QList<LabelNodePtr> many;
    // Index 0 gives plain N and the rest N1 to N9999, so each candidate is already taken. The
    // search ends at its last number, N9999, instead of going on to N10000.
    for (int i = 0; i <= 9999; ++i)
        many.append(testNode(NodeCode::text, QString::number(i), i ? "N" + QString::number(i) : QString("N")));
    EXPECT_EQ(label({40, 30}, many)->getDefNodeLabel(NodeCode::text, "N"), "N9999");
}

// An adapter that only stands for its code.
class CodeOnlyAdapter : public MvNodeAdapter<LabelCanvasNode> {
public:
    using MvNodeAdapter::MvNodeAdapter;
    QFuture<LabelNodePtr> createNode(MivoraController &, const WillNewNodeInfo &, QPointF,
                                     const std::optional<QString> &) override
    {
        return QtFuture::makeReadyFuture(LabelNodePtr());
    }
};

TEST_F(MivoraControllerTest, PanelAdapterFollowsTheSelection)
{
    QList<MvAdapterEntry> entries;
    for (NodeCode code : MivoraConfig::adapterCodes())
        entries.append({code, std::make_shared<CodeOnlyAdapter>(code)});
    MivoraConfig::setAdapterFactory([&](const auto &) { return entries; });
    auto controller = label({40, 30}, {testNode(NodeCode::text, "t1", {}), testNode(NodeCode::text, "t2", {}),
                                       testNode(NodeCode::barcode, "b", {}), testNode(NodeCode::image, "i1", {}),
                                       testNode(NodeCode::image, "i2", {})});
    // The config has to be built while the factory is set, since it collects its adapters in the
    // constructor. The factory can be cleared straight after; that also drops its reference to the
    // local entries.
    controller->config = std::make_shared<MivoraConfig>();
    MivoraConfig::setAdapterFactory(nullptr);

    EXPECT_FALSE(controller->curAdapter().adapter);
    controller->select("t1");
    EXPECT_EQ(controller->curAdapter().adapter, controller->adapterOfCode(NodeCode::text));
    // select() adds to the selection here, so both text nodes are now selected and share the text
    // adapter.
    controller->select("t2");
    EXPECT_EQ(controller->curAdapter().nodes.size(), 2);
    // The panel finds the selection on its adapter.
    const auto textAdapter = std::dynamic_pointer_cast<CodeOnlyAdapter>(controller->adapterOfCode(NodeCode::text));
    ASSERT_TRUE(textAdapter->nodes());
    EXPECT_EQ(textAdapter->nodes()->size(), 2);
    // A barcode beside two texts mixes kinds, so no single adapter fits and the panel gets none.
    controller->select("b");
    EXPECT_FALSE(controller->curAdapter().adapter);
    controller->deselectAll();
    controller->select("i1");
    EXPECT_EQ(controller->curAdapter().adapter, controller->adapterOfCode(NodeCode::image));
    // Two images get no adapter although they are of one kind, unlike the two texts above: the
    // image panel serves a single node.
    controller->select("i2");
    EXPECT_FALSE(controller->curAdapter().adapter);
    EXPECT_EQ(controller->adapterOfCode(NodeCode::qrcode), entries[2].adapter);
    // Entries were made only for adapterCodes(), and star is not one of them, so the lookup gives
    // null.
    EXPECT_FALSE(controller->adapterOfCode(NodeCode::star));
}

TEST_F(MivoraControllerTest, ImportExportAndCompare)
{
    const QByteArray golden = controllerFixture("label_document_full.json");
    auto controller = label();
    ASSERT_EQ(controller->importJson(golden), "");
    // The round trip is compared byte for byte, so the order of members and the form of numbers
    // count as well as the values.
    EXPECT_EQ(controller->exportJson(), golden);
    EXPECT_EQ(controller->nodes.size(), 2);
    EXPECT_EQ(controller->columnCount, 2);
    EXPECT_EQ(controller->title, "Price tag");
    EXPECT_EQ(controller->isEqualTemplate(golden), MivoraController::templateUnchanged);

    // Nothing is recorded right after an import; a forced step is.
    controller->addChangeStack();
    EXPECT_FALSE(controller->nodesStack.canUndo());
    // Without force, a step is recorded only when the label differs from the last known state, and
    // the import has just set that state. Force skips this condition.
    controller->addChangeStack(true);
    EXPECT_EQ(controller->nodesStack.undoCount(), 1u);

    // Every saved setting counts, and an unreadable stored document counts as changed.
    const auto changedBy = [&](const std::function<void(Json &)> &edit) {
        // Each edit starts from a fresh parse of the fixture and alters only the stored side; the
        // controller stays as imported. The result is -1 when the edit counts as a change and 1
        // when it does not.
        Json stored = Json::parse(golden.toStdString());
        edit(stored);
        return controller->isEqualTemplate(QByteArray::fromStdString(stored.dump()));
    };
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["background_color"] = 4278190080u; }), -1);
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["background_image"]["data"] = "iVBORw0KGgp="; }), -1);
    // The picture's name is left out of the comparison; its data, edited in the check above, is
    // not.
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["background_image"]["name"] = "other.png"; }), 1);
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["title"] = "Other"; }), -1);
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["column_spacing"] = 3.0; }), -1);
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["variable_links"][0]["node_ids"] = Json::array(); }), -1);
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["excel"] = nullptr; }), -1);
    EXPECT_EQ(changedBy([](Json &d) { d["templates"][0]["text"] = "Other"; }), -1);
    // A node's version does not count either, so a document written with an older number does not
    // look changed for that alone.
    EXPECT_EQ(changedBy([](Json &d) { d["templates"][0]["version"] = "002"; }), 1);
    EXPECT_EQ(changedBy([](Json &d) { d["schema"]["scale"] = 3; }), -1);
    EXPECT_EQ(controller->isEqualTemplate(QByteArray("{")), -1);

    // Exports always say version "004" and device "windows".
    Json old = Json::parse(golden.toStdString());
    old["schema"]["version"] = "002";
    old["schema"]["device"] = "android";
    ASSERT_EQ(controller->importJson(old), "");
    const Json exported = Json::parse(controller->exportJson().toStdString());
    EXPECT_EQ(exported["schema"]["version"], "004");
    EXPECT_EQ(exported["schema"]["device"], "windows");
}

// A label holding an element of a kind this version does not know and members it does not know (on a known
// element, inside its offset, inside the schema's size) is unchanged as long as nothing changed: against the
// document it was opened from, its own export and its own snapshot. What is kept only to be written back still
// counts when the stored document holds it otherwise.
TEST_F(MivoraControllerTest, UnknownContentUnchangedUntilSomethingChanges)
{
    Json document = Json::parse(controllerFixture("label_document_full.json").toStdString());
    document["schema"]["size"]["x_future_size"] = 1.5;
    document["templates"][0]["future_member"] = {{"glow", true}};
    document["templates"][0]["offset"]["x_future_offset"] = {{"snap", {{"grid", 2}}}};
    // Placed between the two known nodes so that its position is tested as well. After both
    // additions the known nodes sit at 0 and 2, the hologram at 1 and the star at 3; the edits
    // below use these indexes.
    document["templates"].insert(document["templates"].begin() + 1, Json{{"code", "hologram"}, {"id", "h1"}, {"depth", 3}});
    document["templates"].push_back({{"code", "star"}, {"id", "s1"}});
    const QByteArray stored = QByteArray::fromStdString(document.dump());
    auto controller = label();
    ASSERT_EQ(controller->importJson(stored), "");
    // Only the two readable nodes reach the canvas. The other two are held apart from nodes, so
    // code that walks nodes does not meet them, yet the export has to write them back in place.
    ASSERT_EQ(controller->nodes.size(), 2);

    EXPECT_EQ(controller->isEqualTemplate(stored), MivoraController::templateUnchanged);
    EXPECT_EQ(controller->isEqualTemplate(controller->exportJson()), MivoraController::templateUnchanged);
    const QByteArray snapshot = controller->exportSnapshot();
    EXPECT_EQ(controller->isEqualSnapshot(snapshot), MivoraController::templateUnchanged);
    controller->addChangeStack();
    EXPECT_FALSE(controller->nodesStack.canUndo()) << "nothing to record right after the open";

    const auto changedBy = [&](const std::function<void(Json &)> &edit) {
        Json other = document;
        edit(other);
        return controller->isEqualTemplate(QByteArray::fromStdString(other.dump()));
    };
    // Each edit alters one thing in a copy of the extended document. The first six touch only kept
    // content, which no node on the canvas shows, so comparing nodes alone would miss them.
    const std::vector<std::pair<const char *, std::function<void(Json &)>>> changes = {
        {"the kept element's member", [](Json &d) { d["templates"][1]["depth"] = 4; }},
        {"the kept element gone", [](Json &d) { d["templates"].erase(1); }},
        {"the kept element moved", [](Json &d) { std::swap(d["templates"][1], d["templates"][2]); }},
        {"a kept member", [](Json &d) { d["templates"][0]["future_member"]["glow"] = false; }},
        {"a kept member gone", [](Json &d) { d["templates"][0].erase("future_member"); }},
        {"a kept nested member", [](Json &d) { d["templates"][0]["offset"]["x_future_offset"]["snap"]["grid"] = 3; }},
        {"a known member", [](Json &d) { d["templates"][0]["text"] = "Pear"; }},
        {"a known member beside a kept one", [](Json &d) { d["templates"][0]["offset"]["x"] = 11.0; }},
        {"an unknown member added", [](Json &d) { d["templates"][2]["future_member"] = 1; }},
    };
    for (const auto &[what, edit] : changes)
        EXPECT_EQ(changedBy(edit), MivoraController::templateChanged) << what;

    // A change on the canvas is a change against the snapshot.
    controller->nodes[0]->setOffset(controller->nodes[0]->offset() + QPointF(3, 0));
    EXPECT_EQ(controller->isEqualSnapshot(snapshot), MivoraController::templateChanged);
    EXPECT_EQ(controller->isEqualTemplate(stored), MivoraController::templateChanged);
}

TEST_F(MivoraControllerTest, BackgroundImageWithoutAddressEqualsItsExport)
{
    auto controller = label();
    // std::monostate stands for a picture with no address, which is exported as null. That null
    // must compare equal to the state on the canvas, or such a label would count as changed right
    // after it was saved.
    controller->backgroundImage =
        std::make_shared<LvImage>(std::monostate(), QStringLiteral("bg"), std::nullopt, LvImageType::network);
    const QByteArray exported = controller->exportJson();
    EXPECT_TRUE(Json::parse(exported.toStdString())["schema"]["background_image"]["data"].is_null());
    EXPECT_EQ(controller->isEqualTemplate(exported), MivoraController::templateUnchanged);
}

TEST_F(MivoraControllerTest, FailedImportLeavesTheLabelAlone)
{
    auto controller = label({40, 30}, {testNode(NodeCode::text, "keep", "T")});
    // The empty size is not what makes this fail, since the font test below imports one. It is the
    // scale member that is refused here.
    EXPECT_NE(controller->importJson(QByteArray(R"({"schema":{"size":{},"scale":3},"templates":[]})")), "");
    EXPECT_NE(controller->importJson(QByteArray("not json")), "");
    // A node that cannot be read is named by its place in the document, its kind and its id.
    Json broken = Json::parse(controllerFixture("two_colour_label.json").toStdString());
    broken["templates"][2].erase("thickness");
    EXPECT_EQ(controller->importJson(broken), R"(templates[2] line l1: "thickness": required, but missing)");
    // Three imports have failed by now, the last only at its third element, and the first node is
    // still in place. The document must therefore be read in full before anything on the label is
    // replaced.
    ASSERT_EQ(controller->nodes.size(), 1);
    EXPECT_EQ(controller->nodes[0]->key, "keep");
    QString error;
    // An empty array is valid JSON but not a label document. The static fromJson then returns null
    // and puts the reason into the text passed by pointer.
    EXPECT_FALSE(MivoraController::fromJson(QByteArray("[]"), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(MivoraControllerTest, ImportReportsMissingFontsOnceAndLegacyTips)
{
    QTemporaryDir fonts;
    // The file stays empty: being present in the font folder under the font's file_name is enough
    // for the import to take the font as available.
    QFile present(fonts.filePath("Present.ttf"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    MivoraControllerArgs args;
    args.fontFolder = fonts.path();
    MivoraController controller(args);
    const Json missing = {{"font_family", "Missing"}, {"file_name", "Missing.ttf"}, {"download_url", "https://f/m"}};
    const Json system = {{"font_family", "Sys"}, {"file_name", "Sys.ttf"}, {"download_url", "https://f/s"},
                         {"is_system", true}};
    const Json local = {{"font_family", "Present"}, {"file_name", "Present.ttf"}, {"download_url", "https://f/p"}};
    Json document = {{"schema", {{"size", Json::object()}}}, {"templates", Json::array()}};
    // The missing font is listed twice here and once more in the table cell below, yet it has to
    // be reported once. The system font and the one present in the folder must not be reported.
    for (const Json &font : {missing, missing, system, local})
        document["templates"].push_back({{"code", "text"}, {"offset", Json::object()}, {"size", Json::object()},
                                         {"lv_font_family", font}});
    // Tables are read strictly: a whole record, with the missing font in its one cell.
    Json table = LvTableNode(QPointF(), QSizeF(30, 10), {.columnCount = 1, .rowCount = 1}).toJson();
    table["row_data_source"][0]["children"][0]["lv_font_family"] = missing;
    document["templates"].push_back(table);
    QList<Json> reported;
    int reports = 0;
    int tips = 0;
    MivoraImportOptions options;
    // Calls are counted apart from the fonts in them, so one callback per font would fail the test
    // even if its last list were right.
    options.fontsMissing = [&](const QList<Json> &fonts) { reported = fonts, ++reports; };
    options.appTips = [&] { ++tips; };
    ASSERT_EQ(controller.importJson(document, options), "");
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0]["font_family"], "Missing");
    EXPECT_EQ(tips, 0);

    // An old version together with a quarter turn on a node brings up the tip, once for the
    // import. The same document without these two members gave none, so the counter goes from 0 to
    // 1.
    document["templates"][0]["version"] = "002";
    document["templates"][0]["quarter_turns"] = 1;
    ASSERT_EQ(controller.importJson(document, options), "");
    EXPECT_EQ(tips, 1);
}

TEST_F(MivoraControllerTest, UndoRebuildsTheSceneFromSnapshots)
{
    auto controller = label({40, 30}, {testNode(NodeCode::text, "a", "T", {5, 5})});
    controller->nodes[0]->forceUpdate(QPointF(20, 20));
    // No force is needed, because the node now stands at 20, 20 and differs from the state the
    // controller started with.
    controller->addChangeStack();
    EXPECT_EQ(controller->nodesStack.undoCount(), 1u);
    controller->select("a");
    controller->onTBartUndo();
    // Undo builds new nodes from the snapshot, so a node pointer taken earlier no longer belongs
    // to the scene; read nodes again after each step. The selection survives because it goes by
    // key.
    ASSERT_EQ(controller->nodes.size(), 1);
    EXPECT_EQ(controller->nodes[0]->offset(), QPointF(5, 5));
    EXPECT_TRUE(controller->isSelected("a"));
    controller->onTBarRedo();
    EXPECT_EQ(controller->nodes[0]->offset(), QPointF(20, 20));
    // An empty snapshot is ignored. Taking it as an empty label would remove the node.
    controller->applyChangesStack(QString());
    EXPECT_EQ(controller->nodes.size(), 1);
}

TEST_F(MivoraControllerTest, AnglesColoursAndSerials)
{
    auto red = testNode(NodeCode::text, "r", "T");
    auto controller = label({40, 30}, {testNode(NodeCode::text, "a", "T"), red});
    controller->nodes[0]->angle = 300;
    controller->select("a");
    // Angles wrap at 360 in both directions: 300 + 90 = 390 becomes 30, and 30 - 45 = -15 becomes
    // 345. Each turn records a step of its own, which gives the count of 2.
    controller->selectionOffsetAngle(90);
    EXPECT_EQ(controller->nodes[0]->angle, 30);
    controller->selectionOffsetAngle(-45);
    EXPECT_EQ(controller->nodes[0]->angle, 345);
    EXPECT_EQ(controller->nodesStack.undoCount(), 2u);

    EXPECT_FALSE(controller->hasRedColorNode());
    // The controller holds this same node through a shared pointer, so colouring it here changes
    // the label. Alpha FE is not enough: of the two reds tried, only the fully opaque one counts.
    red->setColor(QColor::fromRgba(0xFEFF0000));
    EXPECT_FALSE(controller->hasRedColorNode());
    red->setColor(QColor::fromRgba(0xFFFF0000));
    EXPECT_TRUE(controller->hasRedColorNode());
    EXPECT_FALSE(controller->isIncludeSerialNumber());
}

// A serial number shown at a later label index is saved at the value it shows, at index 0: counted with its
// interval, a start of 00FA in steps of 2 shown at index 3 (No.0100#) saves as 0100, not as the 00FD of steps of 1.
TEST_F(MivoraControllerTest, ASerialNumberSavesAtTheValueItShowsCountedWithItsInterval)
{
    QFile file(QStringLiteral(VEVUZEVIDO_FIXTURES) + "/../editor_nodes/serial_number.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json record = Json::parse(file.readAll().toStdString()).front();
    // These two checks pin the numbers the example rests on, so an altered fixture fails here and
    // not later with a puzzling serial.
    ASSERT_EQ(record["interval"], 2);
    ASSERT_EQ(record["serial_index"], 3);
    const LabelNodePtr node = MvNodeHelpers::fromJson(record);
    ASSERT_TRUE(node);
    auto controller = label({40, 30}, {node});
    const QByteArray saved = controller->exportJson();
    const Json written = Json::parse(saved.toStdString())["templates"][0];
    // The serial is hexadecimal: 00FA is 250, and 3 steps of 2 make 256, which is 0100. The index
    // drops to 0 because the steps are now part of the start; keeping 3 would count them twice on
    // the next open.
    EXPECT_EQ(written["serial"], "0100");
    EXPECT_EQ(written["serial_index"], 0);
    EXPECT_EQ(written["interval"], 2);
    EXPECT_EQ(written["text"], "No.0100#");
    // Moving the start to the shown value must not count as an edit, or the label would look
    // changed right after saving.
    EXPECT_EQ(controller->isEqualTemplate(saved), MivoraController::templateUnchanged);
}

// Notes each host call as a word in one list, so a single comparison checks which calls arrived,
// in what order and with which save index. For a new node it supplies a picture for the image kind
// and an empty answer for the others.
class CountingHost : public MivoraHost {
public:
    void onPressedNewLabel() override { calls << "new"; }
    void onPressedSave() override { calls << "save"; }
    void onPressedSaveAsItem(int index) override { calls << "saveAs" + QString::number(index); }
    void onPressedLabelSetting(MivoraController &) override { calls << "settings"; }
    void onPressedUploadTemplate() override { calls << "upload"; }
    QStringList calls;

    QFuture<std::optional<WillNewNodeInfo>> onPressedNewNodeBar(NodeCode code, MivoraController &) override
    {
        if (code != NodeCode::image)
            return QtFuture::makeReadyFuture(std::optional<WillNewNodeInfo>());
        WillNewNodeInfo info{.code = code, .image = WillNewImage{.fileName = "a.png"}};
        return QtFuture::makeReadyFuture(std::optional<WillNewNodeInfo>(info));
    }
};

TEST_F(MivoraControllerTest, HostActionsGoThroughTheHost)
{
    auto controller = label();
    controller->onFileNewLabel();
    controller->onFileSave();
    controller->onFileLabelSettings();
    controller->onUploadTemplate();
    EXPECT_TRUE(controller->builderRecentlyOpened().result().isEmpty());
    EXPECT_TRUE(controller->builderHelpItems().isEmpty());

    // With the default host no picture is supplied, so nothing is left waiting to be placed. A
    // text node needs nothing from the host and is pending at once.
    controller->onNewNodeBar(NodeCode::image);
    EXPECT_FALSE(controller->willNewNode);
    controller->onNewNodeBar(NodeCode::text);
    ASSERT_TRUE(controller->willNewNode);
    EXPECT_EQ(controller->willNewNode->code, NodeCode::text);
    // Asking for a material without naming one also clears the text node left pending by the call
    // before.
    controller->onNewNodeBar(NodeCode::material);
    EXPECT_FALSE(controller->willNewNode);
    controller->onNewNodeBar(NodeCode::path, std::nullopt, LvShapeNodeType::oval);
    ASSERT_TRUE(controller->willNewNode);
    EXPECT_EQ(controller->willNewNode->shapeType, LvShapeNodeType::oval);
    controller->onNewNodeBar(NodeCode::symbol, WillNewMaterial{.groupIndex = 2});
    ASSERT_TRUE(controller->willNewNode && controller->willNewNode->material);
    EXPECT_EQ(controller->willNewNode->material->groupIndex, 2);

    const auto host = std::make_shared<CountingHost>();
    // The host can be exchanged on a living controller by replacing its config; the calls after
    // this reach the new one.
    controller->config = std::make_shared<MivoraConfig>(host);
    controller->onFileNewLabel();
    controller->onFileSave();
    controller->onFileSaveAs(MivoraHost::saveAsPdf);
    controller->onTBarLabelSetting();
    controller->onUploadTemplate();
    EXPECT_EQ(host->calls, QStringList({"new", "save", "saveAs4", "settings", "upload"}));
    // The host answers with a finished future, and the test relies on the pending node being set
    // by the time this call returns.
    controller->onNewNodeBar(NodeCode::image);
    ASSERT_TRUE(controller->willNewNode && controller->willNewNode->image);
    EXPECT_EQ(controller->willNewNode->image->fileName, "a.png");
}

namespace {
// Kept at file level because Qt takes the message handler as a plain function pointer, which
// cannot carry a list of its own.
QStringList g_editorMessages;
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_editorMessages << message;
}
} // namespace

// Editing writes nothing to stderr unless the editor's trace is turned on by its logging rule.
TEST_F(MivoraControllerTest, EditsTraceOnlyWhenTheEditorCategoryIsOn)
{
    auto controller = label();
    g_editorMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    // Made with the category at its default, so this call must add nothing to the list.
    controller->addChangeStack(true);
    QLoggingCategory::setFilterRules(QStringLiteral("tagwell.editor.debug=true"));
    controller->addChangeStack(true);
    // An empty rule text withdraws the rule, so tests that run later are not traced.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // One message after two identical calls shows that the first was silent and the second wrote a
    // single line.
    EXPECT_EQ(g_editorMessages, QStringList{QStringLiteral("addChangeStack -- isForce = true")});
}
