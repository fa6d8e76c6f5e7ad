/*
 * Checks how start value, numbering kind, interval, prefix and suffix are edited for serial texts
 * and for a barcode with serial content. Every test starts from the same five nodes, selects some
 * of them and works through the panel's fields or through SerialEdits on the current selection.
 * The kind of each node decides which characters it accepts, how long its start value may be and
 * what a change of kind resets it to, so one edit can leave some of the selected nodes as they
 * were.
 */
#include "edit_views_fixture.h"

#include "label_document/label_config.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"
#include "vevuzevido/views/edit_views/serial_edits.h"
#include "vevuzevido/views/edit_views/serial_number_view.h"

#include <QClipboard>
#include <QTest>

namespace {

std::shared_ptr<MvSerialNode> serial(const QString &key, LvSerialNumberType type, const QString &start)
{
    MvSerialNodeArgs args;
    args.node.key = key;
    args.type = type;
    return std::make_shared<MvSerialNode>(key, QPointF(0, 0), start, 0, 12, 0, args);
}

std::shared_ptr<MvBarcodeNode> serialCode(const QString &key)
{
    MvBarcodeNodeArgs args;
    // The barcode's content is a number, and the test of changed kinds expects the serial
    // selection to include it beside the text nodes.
    args.barcode.contentType = NodeContentType::number;
    return std::make_shared<MvBarcodeNode>(NodeCode::barcode, QStringLiteral("1"), key, std::nullopt,
                                           LvBarcodeType::defBarcodeTypes().front(), 12, QPointF(0, 60), 0,
                                           QSizeF(200, 80), args);
}

} // namespace

class SerialSectionTest : public EditViewsFixture {
protected:
    void SetUp() override { makeSerialLabel(); }
    // Also called between the cases of a table, so that no start value stored by one case is seen
    // by the next.
    void makeSerialLabel()
    {
        // The editor scope was given a plain pointer to the controller, so it has to go before
        // makeLabel replaces that controller.
        editor.reset();
        makeLabel({serial("dec", LvSerialNumberType::radix_10, "0001"), serial("hex", LvSerialNumberType::radix_16, "00A"),
                   serial("abc", LvSerialNumberType::letter, "AAAA"),
                   serial("noio", LvSerialNumberType::letter_exclude_I_O, "BBB"), serialCode("bar")});
    }
    SerialEdits::Selection selection() { return SerialEdits::Selection::current(*controller); }
};

TEST_F(SerialSectionTest, TypedStartValuesAreStoredOnlyWhereTheirAlphabetReadsThem)
{
    struct Case {
        QStringList selected;
        const char *typed;
        QMap<QString, QString> expected;
    };
    // Letters are stored as capitals, and digits leave a letter node at its old value. With two
    // kinds selected each node decides for itself: "1F" is hexadecimal only, so "dec" keeps 0001,
    // while both can read "42".
    const Case cases[] = {
        {{"abc"}, "abc", {{"abc", "ABC"}}},
        {{"abc"}, "12", {{"abc", "AAAA"}}},
        {{"noio"}, "aiob", {{"noio", "AB"}}}, // i and o never reach the field
        {{"dec", "hex"}, "1F", {{"dec", "0001"}, {"hex", "1F"}}},
        {{"dec", "hex"}, "42", {{"dec", "42"}, {"hex", "42"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        makeSerialLabel();
        select(c.selected);
        auto *panel = showPanel<SerialNumberView>();
        auto *field = panel->findChild<EditTextFiled *>(QStringLiteral("serial"));
        ASSERT_TRUE(field);
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        // The whole text as one edit, as a paste brings it.
        QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
        // Typed key by key, "1F" would pass through "1", which the decimal node can read as well;
        // pasted, it arrives whole.
        QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        field->lineEdit()->clearFocus();
        QApplication::processEvents();
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(node<MvSerialNode>(it.key())->getSerial(), it.value()) << it.key().toStdString();
        // The field shows what the top-most node holds.
        EXPECT_EQ(field->text(), node<MvSerialNode>(c.selected.last())->getSerial());
    }
}

TEST_F(SerialSectionTest, TheLongestStartValueFollowsTheAlphabet)
{
    // One length for each kind, in the order of serialTypeWrappers, which is why the number of
    // kinds is checked before the loop.
    const int longest[] = {18, 15, 13, 14, 12, 12};
    const auto &kinds = LabelConfig::serialTypeWrappers();
    ASSERT_EQ(kinds.size(), 6);
    for (int i = 0; i < kinds.size(); ++i) {
        auto probe = serial(QStringLiteral("p"), kinds[i].type, QStringLiteral("1"));
        probe->setSerialTypeWrapper(kinds[i]);
        EXPECT_EQ(SerialEdits::maxStr(probe.get()).size(), longest[i]) << kinds[i].nameKey.toStdString();
    }
    // Without a node the longest value falls back to 18 characters, the same as for the first
    // kind.
    EXPECT_EQ(SerialEdits::maxStr(nullptr).size(), 18);
    select({"hex"});
    auto *panel = showPanel<SerialNumberView>();
    // The field itself enforces the length: 15 is the second entry above, the hexadecimal one.
    EXPECT_EQ(panel->findChild<EditTextFiled *>(QStringLiteral("serial"))->lineEdit()->maxLength(), 15);
}

TEST_F(SerialSectionTest, AChangedAlphabetGivesTheStartValueOfTheNodeKind)
{
    select({"dec"});
    // The number is an index into the list of kinds, where 1 is hexadecimal. A changed kind
    // replaces "0001" with a fresh start value instead of converting it.
    SerialEdits::chooseKind(selection(), 1);
    EXPECT_EQ(node<MvSerialNode>("dec")->getSerial(), "0000");
    EXPECT_EQ(node<MvSerialNode>("dec")->getSerialTypeWrapper().type, LvSerialNumberType::radix_16);
    select({"hex"});
    SerialEdits::chooseKind(selection(), 1); // the kind it has: its start value stays
    EXPECT_EQ(node<MvSerialNode>("hex")->getSerial(), "00A");

    select({"bar"});
    // The selection is taken once and used for both changes, so the second has to work on nodes
    // the first has already altered.
    const auto barcode = SerialEdits::Selection::current(*controller);
    ASSERT_FALSE(barcode.isEmpty());
    SerialEdits::chooseKind(barcode, 1);
    // For the same hexadecimal kind a barcode starts at "12345678" where a text node starts at
    // "0000"; for the kind at index 3 it starts at "AAAA".
    EXPECT_EQ(node<MvBarcodeNode>("bar")->getSerial(), "12345678");
    SerialEdits::chooseKind(barcode, 3);
    EXPECT_EQ(node<MvBarcodeNode>("bar")->getSerial(), "AAAA");
}

TEST_F(SerialSectionTest, TheIntervalStaysWithinItsRangeAndAnEmptyBoxShowsItAgain)
{
    // Set on the node itself and before the panel is built, so the box opens at the upper bound
    // and the history gains no step from it.
    node<MvSerialNode>("dec")->setInterval(1000);
    select({"dec"});
    auto *panel = showPanel<SerialNumberView>();
    auto *box = panel->findChild<EditNumberBox *>(QStringLiteral("serial_interval"));
    ASSERT_TRUE(box);
    box->box()->lineEdit()->setFocus();
    // One step up from 1000 would leave the range, so both the node and the box stay where they
    // are.
    QTest::keyClick(box->box()->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(node<MvSerialNode>("dec")->getInterval(), 1000);
    EXPECT_EQ(box->box()->text(), "1000");
    box->box()->lineEdit()->selectAll();
    // Emptying the box stores nothing; once the focus is gone it shows the interval the node still
    // has.
    QTest::keyClick(box->box()->lineEdit(), Qt::Key_Backspace);
    box->box()->lineEdit()->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->box()->text(), "1000");

    SerialEdits::setPrefix(selection(), QStringLiteral("No."), EditApplyMode::live);
    SerialEdits::setSuffix(selection(), QString(), EditApplyMode::conditional);
    EXPECT_EQ(node<MvSerialNode>("dec")->getPrefix(), "No.");
    EXPECT_EQ(node<MvSerialNode>("dec")->getSuffix(), "");
    // The typed prefix and the suffix set after it are an edit each.
    EXPECT_EQ(undoSteps(), 2);
}
