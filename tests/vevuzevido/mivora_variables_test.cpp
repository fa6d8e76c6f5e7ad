/*
 * Exercises the binding between label nodes, variables and spreadsheet columns. A binding is held
 * in up to three places: the variable name on the node, the node ids on the link, and the variable
 * name on the column header. The tests change one side through the controller and check that the
 * others follow, partly on the live objects and partly on the saved JSON, which also shows what a
 * reopened label would get. The last test takes over only values and serial state from another
 * saved label.
 */
#include "ostrel/lv_barcode_type.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_serial_node.h"
#include "label_document/nodes/mv_text_node.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// A label with two text nodes bound to "price", one unbound text node and a barcode bound to "code"; the
// bound columns feed "price" and "code".
class MivoraVariablesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so nodes, links and controller start afresh.
    // The members are initialised in the order they are declared.
    std::unique_ptr<MivoraController> controller = std::make_unique<MivoraController>();
    std::shared_ptr<MvTextNode> t1 = text("t1", "A", "price");
    std::shared_ptr<MvTextNode> t2 = text("t2", "B", "price");
    std::shared_ptr<MvTextNode> t3 = text("t3", "C", std::nullopt);
    std::shared_ptr<MvBarcodeNode> code = std::make_shared<MvBarcodeNode>(
        NodeCode::barcode, QStringLiteral("111"), QStringLiteral("b"), std::nullopt,
        LvBarcodeType::defBarcodeTypes().front(), 12, QPointF(0, 60), 0, QSizeF(200, 80),
        MvBarcodeNodeArgs{.node = {.variable = QStringLiteral("code")}});
    // The ids repeat by hand what the nodes above already say through their variable names; both
    // sides have to agree, or a consistency pass would alter the starting state.
    LvVariableLinkPtr price = std::make_shared<LvVariableLink>(QStringLiteral("price"), QStringList{"t1", "t2"});
    LvVariableLinkPtr codeLink = std::make_shared<LvVariableLink>(QStringLiteral("code"), QStringList{"b"});

    void SetUp() override
    {
        controller->setDeferrer([](int, std::function<void()>) {});
        controller->addAll({t1, t2, t3, code}, false);
        controller->initNodesStack();
        // The controller gets the same link objects that the fixture holds, so a test can read
        // price->ids directly. This stops being true once a dialog answer has replaced the list.
        controller->variableLinks = {price, codeLink};
        // An entity with nothing filled in doesn't count as a bound spreadsheet, so file name and
        // headers are set here.
        controller->excel = std::make_shared<LvExcelEntity>();
        controller->excel->fileName = QStringLiteral("goods.csv");
        // The third column feeds no variable and is the case that savedHeaderVariables reports as
        // "-".
        controller->excel->headers = {{0, QStringLiteral("Price"), QStringLiteral("price")},
                                      {1, QStringLiteral("Code"), QStringLiteral("code")},
                                      {2, QStringLiteral("Note"), std::nullopt}};
    }

    static std::shared_ptr<MvTextNode> text(const char *id, const char *content, std::optional<QString> variable)
    {
        return std::make_shared<MvTextNode>(QString::fromLatin1(id), std::nullopt, QPointF(0, 0),
                                            QString::fromLatin1(content), 12, 0,
                                            MvTextNodeArgs{.variable = std::move(variable)});
    }

    // The variable dialog answers working entries that keep the identity of the link they were made from.
    static LvVariableLinkPtr entry(const LvVariableLinkPtr &link, const char *name)
    {
        // Copying the link leaves the original with its old name and ids, so the controller can
        // still compare the answer with the state before the dialog.
        auto working = std::make_shared<LvVariableLink>(*link);
        working->variable = QString::fromLatin1(name);
        return working;
    }
    // The saved schema, read back with Qt's own JSON reader.
    QJsonObject savedSchema() const
    {
        // Serialises the controller anew on each call, so the result is the state at that moment.
        // A missing schema would give an empty object and not an error.
        return QJsonDocument::fromJson(controller->templateStorage()->toJsonText()).object().value("schema").toObject();
    }
    QStringList savedHeaderVariables() const
    {
        QStringList variables;
        for (const auto header : savedSchema().value("excel").toObject().value("headers").toArray()) {
            // Only an explicit JSON null becomes "-". If the key were missing, the value would be
            // undefined, which isn't null, and an empty string would be listed instead.
            const QJsonValue variable = header.toObject().value("variable");
            variables.append(variable.isNull() ? QStringLiteral("-") : variable.toString());
        }
        return variables;
    }
    QStringList savedLinks() const
    {
        QStringList links;
        for (const auto link : savedSchema().value("variable_links").toArray()) {
            QStringList ids;
            for (const auto id : link.toObject().value("node_ids").toArray())
                ids.append(id.toString());
            // Writes a link as name, colon and ids, for example "price:t1,t2"; a link without ids
            // ends at the colon, as in "code:". Links and ids keep their saved order, so
            // comparisons also check the order.
            links.append(link.toObject().value("variable").toString() + ":" + ids.join(","));
        }
        return links;
    }
};

TEST_F(MivoraVariablesTest, ValuesOfBoundNodes)
{
    // Deleting the barcode leaves the code variable with no node to feed. The spy is created
    // afterwards so that the deletion isn't counted.
    controller->select(QStringLiteral("b"));
    controller->deleteSelection();
    QSignalSpy notified(controller.get(), &MivoraController::changed);

    controller->updateVariableValue(QStringLiteral("price"), QStringLiteral("9.90"));
    EXPECT_EQ(notified.size(), 1);
    EXPECT_EQ(t1->realText(), "9.90");
    EXPECT_EQ(t2->realText(), "9.90");
    EXPECT_EQ(t3->realText(), "C");
    // No nodes: nothing happens and nobody hears of it.
    controller->updateVariableValue(QStringLiteral("code"), QStringLiteral("x"));
    // Two different misses: "code" still has a link but no node, while "nothing" has no link at
    // all.
    controller->updateVariableValue(QStringLiteral("nothing"), QStringLiteral("x"));
    EXPECT_EQ(notified.size(), 1);

    const auto values = controller->getAllVariableValue();
    // A node without a value is listed with nullopt and not left out; the deleted barcode doesn't
    // appear.
    const QMap<QString, std::optional<QString>> expected{
        {"t1", QStringLiteral("9.90")}, {"t2", QStringLiteral("9.90")}, {"t3", std::nullopt}};
    EXPECT_EQ(values, expected);

    // Moves both price nodes to 1.00 without a notification. That makes the next step a real
    // change, since the map taken earlier still holds 9.90.
    controller->updateVariableValue(QStringLiteral("price"), QStringLiteral("1.00"), false);
    EXPECT_EQ(notified.size(), 1);
    auto typed = values;
    // An id that no node has must be passed over without disturbing the other entries.
    typed.insert(QStringLiteral("gone"), QStringLiteral("ignored"));
    controller->setAllVariableValue(typed, false);
    EXPECT_EQ(notified.size(), 1);
    EXPECT_EQ(controller->getAllVariableValue(), expected);
    // The map is partial: t3 gets its value, and t1, which isn't listed, keeps 9.90.
    controller->setAllVariableValue({{"t3", QStringLiteral("z")}}, true);
    EXPECT_EQ(notified.size(), 2);
    EXPECT_EQ(t3->varValue(), "z");
    EXPECT_EQ(t1->varValue(), "9.90");
}

TEST_F(MivoraVariablesTest, FindingAndBinding)
{
    EXPECT_EQ(controller->getVariableLink(QStringLiteral("code")), codeLink);
    EXPECT_EQ(controller->getVariableLink(QStringLiteral("none")), nullptr);
    EXPECT_EQ(controller->variableNames(), QStringList({"price", "code"}));
    EXPECT_EQ(controller->getVariableNodes(QStringLiteral("price")), (QList<LabelNodePtr>{t1, t2}));
    // An unknown name answers no list at all, which a caller can tell apart from a variable whose
    // list is empty.
    EXPECT_FALSE(controller->getVariableNodes(QStringLiteral("none")));
    EXPECT_TRUE(controller->hasVariableLinks());
    EXPECT_TRUE(controller->hasExcel());

    // Without the create flag a name no link has changes nothing.
    controller->addVariableId(QStringLiteral("size"), QStringLiteral("t3"));
    EXPECT_EQ(controller->variableLinks.size(), 2);
    EXPECT_EQ(t3->variable(), std::nullopt);
    controller->addVariableId(QStringLiteral("size"), QStringLiteral("t3"), true);
    EXPECT_EQ(controller->variableNames(), QStringList({"price", "code", "size"}));
    EXPECT_EQ(controller->variableLinks.back()->ids, QStringList{"t3"});
    EXPECT_EQ(t3->variable(), "size");

    // Binding to another variable moves the node; the old link lets it go at the next consistency pass.
    controller->addVariableId(QStringLiteral("price"), QStringLiteral("t3"));
    // Repeated on purpose: binding a node that is already on the link must not list its id twice.
    controller->addVariableId(QStringLiteral("price"), QStringLiteral("t3"));
    EXPECT_EQ(price->ids, QStringList({"t1", "t2", "t3"}));
    EXPECT_EQ(t3->variable(), "price");
    // Until this pass the "size" link still lists t3, although t3 now carries "price". The pass
    // goes by the name on the node and empties the link, but keeps the link itself.
    controller->checkNodeVariableIds();
    EXPECT_TRUE(controller->variableLinks.back()->ids.isEmpty());

    // An existing name takes only the ids it lacks; unknown ids stay on the link alone.
    controller->newVariableLink(QStringLiteral("code"), {"b", "t3", "ghost"});
    // "b" was already there and isn't repeated, t3 is appended and renamed from "price" to "code",
    // and "ghost" is appended although no node has that key.
    EXPECT_EQ(codeLink->ids, QStringList({"b", "t3", "ghost"}));
    EXPECT_EQ(t3->variable(), "code");
    EXPECT_EQ(controller->variableLinks.size(), 3);

    controller->removeExcel();
    EXPECT_FALSE(controller->hasExcel());
    // An entity being present isn't enough: with nothing in it, hasExcel still answers false.
    controller->excel = std::make_shared<LvExcelEntity>();
    EXPECT_FALSE(controller->hasExcel());
}

TEST_F(MivoraVariablesTest, UnbindingKeepsTheValueOnlyWhenAsked)
{
    struct Case {
        const char *value;
        bool toContent;
        const char *text;
    };
    // The three rounds: a value that is asked for replaces the content, an empty value is not
    // taken over even when asked for, and without the flag the value is dropped. In the last two
    // the text stays "A".
    for (const Case &c : {Case{"ABC", true, "ABC"}, Case{"", true, "A"}, Case{"ABC", false, "A"}}) {
        // Each round unbinds t1, clears its value and takes it off the link, and the first also
        // leaves "ABC" as its text, so everything is set up again here.
        t1->setText(QStringLiteral("A"));
        t1->setVariable(QStringLiteral("price"));
        t1->setVarValue(QString::fromLatin1(c.value));
        price->ids = {"t1", "t2"};
        EXPECT_EQ(controller->removeVariableLinkId(QStringLiteral("price"), QStringLiteral("t1"), c.toContent), price);
        EXPECT_EQ(t1->text(), c.text) << c.value << c.toContent;
        EXPECT_EQ(t1->realText(), c.text);
        EXPECT_EQ(t1->variable(), std::nullopt);
        EXPECT_EQ(t1->varValue(), std::nullopt);
        EXPECT_EQ(price->ids, QStringList{"t2"});
    }

    // The same rule for a barcode, whose content is replaced: "111" becomes "987".
    code->setVarValue(QStringLiteral("987"));
    EXPECT_EQ(controller->removeVariableLinkId(QStringLiteral("code"), QStringLiteral("b"), true), codeLink);
    EXPECT_EQ(code->content, "987");
    EXPECT_EQ(code->variable(), std::nullopt);
    // The link stays without ids; unknown names and ids answer none.
    EXPECT_EQ(controller->variableNames(), QStringList({"price", "code"}));
    EXPECT_EQ(controller->removeVariableLinkId(QStringLiteral("code"), QStringLiteral("b")), nullptr);
    // t2 does exist, but not under this name, so the call must leave its binding to price alone.
    EXPECT_EQ(controller->removeVariableLinkId(QStringLiteral("none"), QStringLiteral("t2")), nullptr);
    EXPECT_EQ(t2->variable(), "price");
}

TEST_F(MivoraVariablesTest, DeletingAndRenaming)
{
    // Only t1 has a value. Deleting the variable therefore turns "5.00" into its content, while t2
    // falls back to its own "B".
    t1->setVarValue(QStringLiteral("5.00"));
    EXPECT_EQ(controller->removeVariableLink(QStringLiteral("price")), price);
    EXPECT_EQ(controller->removeVariableLink(QStringLiteral("price")), nullptr);
    EXPECT_EQ(t1->text(), "5.00");
    EXPECT_EQ(t2->text(), "B");
    EXPECT_EQ(t1->variable(), std::nullopt);
    EXPECT_EQ(t2->variable(), std::nullopt);
    // The column that fed price is released with the variable, so its header is saved with null.
    EXPECT_EQ(savedHeaderVariables(), QStringList({"-", "code", "-"}));
    EXPECT_EQ(savedLinks(), QStringList{"code:b"});

    // Renames the link in place and returns the same object; the bound node and the column that
    // feeds it follow.
    EXPECT_EQ(controller->updateVariable(QStringLiteral("sku"), codeLink), codeLink);
    EXPECT_EQ(code->variable(), "sku");
    EXPECT_EQ(savedHeaderVariables(), QStringList({"-", "sku", "-"}));
    EXPECT_EQ(savedLinks(), QStringList{"sku:b"});
}

TEST_F(MivoraVariablesTest, ApplyingTheDialogAnswer)
{
    const auto unbound = std::make_shared<LvVariableLink>(QStringLiteral("size"));
    // This variable has a column but no nodes, which is the one case below where a rename doesn't
    // reach the header.
    controller->variableLinks.append(unbound);
    controller->excel->headers[2].variable = QStringLiteral("size");
    t1->setVarValue(QStringLiteral("7"));
    QSignalSpy notified(controller.get(), &MivoraController::changed);

    // price is deleted, code renamed to title, the unbound size renamed to weight, one variable added first.
    const LvVariableLinks answer{std::make_shared<LvVariableLink>(QStringLiteral("new")), entry(unbound, "weight"),
                                 entry(codeLink, "title")};
    controller->applyVariableSettings(answer);
    EXPECT_EQ(notified.size(), 1);
    // The pointers are equal, so the controller has taken over the answer's own objects. From here
    // on codeLink is no longer the link in use.
    EXPECT_EQ(controller->variableLinks, answer);
    EXPECT_EQ(savedLinks(), QStringList({"new:", "weight:", "title:b"}));
    // A variable without nodes takes its new name alone: its column still feeds the old name.
    EXPECT_EQ(savedHeaderVariables(), QStringList({"-", "title", "size"}));
    EXPECT_EQ(code->variable(), "title");
    // Deletion through the dialog keeps the value just as removeVariableLink does: t1 had "7", and
    // it is now the content.
    EXPECT_EQ(t1->text(), "7");
    EXPECT_EQ(t1->variable(), std::nullopt);
    EXPECT_EQ(t2->variable(), std::nullopt);
}

TEST_F(MivoraVariablesTest, SwappingTwoNamesInTheDialogSwapsTheirColumns)
{
    // Renaming the columns one after the other by name would go wrong: price to code gives two
    // "code" columns, and code to price would then turn both into "price". The old names have to
    // be resolved before a new one is written.
    controller->applyVariableSettings({entry(price, "code"), entry(codeLink, "price")});
    EXPECT_EQ(savedLinks(), QStringList({"code:t1,t2", "price:b"}));
    EXPECT_EQ(savedHeaderVariables(), QStringList({"code", "price", "-"}));
    EXPECT_EQ(t1->variable(), "code");
    EXPECT_EQ(code->variable(), "price");
}

TEST_F(MivoraVariablesTest, ConsistencyPass)
{
    // A document whose links name missing nodes, list a node twice or miss one that carries the name.
    Json document = Json::parse(controller->templateStorage()->toJsonText().toStdString());
    // Worked through: "gone" is dropped, t2 stays first and t1 is appended because it carries
    // price. On code, t1 is dropped because its name is price. "empty" loses its only id but stays
    // as a variable.
    document["schema"]["variable_links"] =
        Json::parse(R"([{"variable":"price","node_ids":["gone","t2"]},{"variable":"code","node_ids":["b","t1"]},)"
                    R"({"variable":"empty","node_ids":["gone"]}])");
    document["templates"][2]["variable"] = "unknown"; // t3 carries a name no link has
    ASSERT_EQ(controller->importJson(document), "");
    EXPECT_EQ(savedLinks(), QStringList({"price:t2,t1", "code:b", "empty:"}));
    // A name found only on a node doesn't create a link for itself.
    EXPECT_EQ(controller->getVariableLink(QStringLiteral("unknown")), nullptr);

    // Deleting the last node of a variable and undoing leaves the variable without ids until the nodes
    // return; a label without bound nodes empties every link.
    controller->select(QStringLiteral("b"));
    controller->deleteSelection();
    // Undo brings the barcode back and its id returns to the link; redo removes both again.
    controller->undo();
    EXPECT_EQ(savedLinks(), QStringList({"price:t2,t1", "code:b", "empty:"}));
    controller->redo();
    EXPECT_EQ(savedLinks(), QStringList({"price:t2,t1", "code:", "empty:"}));
    for (const auto &node : controller->nodes)
        std::dynamic_pointer_cast<LabelCanvasNode>(node)->setVariable(std::nullopt);
    // t1 is an existing node but no longer carries the name, so the pass removes it: the names on
    // the nodes decide, not the ids on the links.
    controller->variableLinks.front()->ids = {"t1"};
    controller->checkNodeVariableIds();
    EXPECT_EQ(savedLinks(), QStringList({"price:", "code:", "empty:"}));
    // Three variables are still there, yet the answer is false, because it depends on bound ids
    // and not on the number of links.
    EXPECT_FALSE(controller->hasVariableLinks());
    EXPECT_EQ(controller->variableNames(), QStringList({"price", "code", "empty"}));
}

TEST_F(MivoraVariablesTest, TakingValuesOverFromAPrintRecord)
{
    // Added last, so it is entry 4 in the saved templates, after t1, t2, t3 and the barcode.
    auto serial = std::make_shared<MvSerialNode>(std::nullopt, QPointF(0, 100), QStringLiteral("001"), 0, 12, 0,
                                                 MvSerialNodeArgs{.node = {.key = QStringLiteral("s")}});
    controller->add(serial, false);
    code->contentType = NodeContentType::number;
    t2->setVarValue(QStringLiteral("kept"));
    code->setVarValue(QStringLiteral("kept too"));

    // The record starts as a copy of this label, so its entries line up with the nodes here and
    // differ only in the fields changed below.
    Json record = Json::parse(controller->templateStorage()->toJsonText().toStdString());
    record["templates"][0]["var_value"] = "12.50"; // t1, price
    record["templates"][1]["var_value"] = "13.50"; // t2, price: the later node wins
    // Values are taken over by variable name. The record has none for "code", so the barcode keeps
    // the value it had, while its serial state is still taken over.
    record["templates"][3]["variable"] = "other";  // the barcode's variable has no value there
    record["templates"][3]["var_value"] = "lost";
    record["templates"][3]["serial_index"] = 6;
    record["templates"][3]["serial"] = "500";
    record["templates"][4]["serial_index"] = 4;
    record["templates"][4]["serial"] = "010";

    const QByteArray before = controller->templateStorage()->toJsonText();
    QSignalSpy notified(controller.get(), &MivoraController::changed);
    // One input isn't JSON at all, the other is JSON with an incomplete node. Both must return a
    // message, leave the saved text identical and notify nobody, so the record has to be read
    // completely before anything is applied.
    for (const char *unreadable : {"not json", R"({"schema":{},"templates":[{"code":"text"}]})"}) {
        EXPECT_NE(controller->importJsonVariableValue(unreadable), "") << unreadable;
        EXPECT_EQ(controller->templateStorage()->toJsonText(), before);
    }
    EXPECT_EQ(notified.size(), 0);

    EXPECT_EQ(controller->importJsonVariableValue(QByteArray::fromStdString(record.dump())), "");
    EXPECT_EQ(notified.size(), 1);
    // t1 gets 13.50 although its own entry says 12.50, because both nodes share the one value of
    // price.
    EXPECT_EQ(t1->varValue(), "13.50");
    EXPECT_EQ(t2->varValue(), "13.50");
    EXPECT_EQ(code->varValue(), "kept too");
    EXPECT_EQ(serial->serialIndex(), 4);
    EXPECT_EQ(serial->serial(), "010");
    // The start "010" advanced by index 4 gives 14, padded to the three digits of the start.
    EXPECT_EQ(serial->text(), "014");
    EXPECT_EQ(code->serialIndex, 6);
    EXPECT_EQ(code->getSerial(), "500");
}
