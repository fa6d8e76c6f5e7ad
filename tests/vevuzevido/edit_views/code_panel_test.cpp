#include "edit_views_fixture.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/code_edits.h"
#include "vevuzevido/views/edit_views/code_fixed_content.h"
#include "vevuzevido/views/edit_views/code_text_seting.h"
#include "vevuzevido/views/edit_views/code_view.h"
#include "vevuzevido/views/edit_views/code_zoom.h"
#include "vevuzevido/views/edit_views/edit_variable_dropdown.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace {

std::shared_ptr<MvBarcodeNode> codeNode(const QString &key, NodeCode kind = NodeCode::barcode,
                                    NodeContentType type = NodeContentType::string,
                                    std::optional<QString> variable = std::nullopt)
{
    MvBarcodeNodeArgs args;
    args.barcode.contentType = type;
    args.node.variable = variable;
    const LvBarcodeType symbology =
        kind == NodeCode::barcode ? LvBarcodeType::defBarcodeTypes().front() : LvBarcodeType::defQrcodeTypes().front();
    return std::make_shared<MvBarcodeNode>(kind, QStringLiteral("12345678"), key, std::nullopt, symbology, 12,
                                           QPointF(0, 0), 0, QSizeF(200, 80), args);
}

} // namespace

class CodePanelTest : public EditViewsFixture {
protected:
    void SetUp() override
    {
        makeLabel({codeNode("a"), codeNode("bound", NodeCode::barcode, NodeContentType::string, QStringLiteral("sku")),
                   codeNode("number", NodeCode::barcode, NodeContentType::number), codeNode("qr", NodeCode::qrcode)});
        controller->variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("sku"), QStringList{"bound"}),
                                     std::make_shared<LvVariableLink>(QStringLiteral("lot"))};
    }
    CodeEdits::Selection selection() { return CodeEdits::Selection::current(*controller); }
};

TEST_F(CodePanelTest, ATabChangeSkipsBoundNodesAndTheTimeTabGivesADateTime)
{
    select({"a", "bound"});
    const QDateTime now(QDate(2025, 3, 4), QTime(5, 6, 7));
    CodeEdits::changeTab(selection(), 2, now);
    EXPECT_EQ(node<MvBarcodeNode>("a")->contentType, NodeContentType::time);
    EXPECT_EQ(node<MvBarcodeNode>("a")->dateTime, now);
    EXPECT_EQ(node<MvBarcodeNode>("bound")->contentType, NodeContentType::string);
    EXPECT_FALSE(node<MvBarcodeNode>("bound")->dateTime);
    CodeEdits::changeTab(selection(), 0, now.addDays(1));
    EXPECT_EQ(node<MvBarcodeNode>("a")->contentType, NodeContentType::string);
    EXPECT_EQ(node<MvBarcodeNode>("a")->dateTime, now); // kept for a later switch back
}

TEST_F(CodePanelTest, BindingCopiesTheContentIntoTheValueAndShowsTheFirstTab)
{
    select({"number"});
    auto *panel = showPanel<CodeView>();
    EXPECT_EQ(panel->tabIndex(), 1);
    auto *source = dynamic_cast<EditVariableDropdown *>(panel->frame().rows().find(QStringLiteral("source")));
    ASSERT_TRUE(source);
    source->pickVariable(1);
    QApplication::processEvents();
    const auto bound = node<MvBarcodeNode>("number");
    EXPECT_EQ(bound->variable(), "lot");
    EXPECT_EQ(bound->varValue(), "12345678");
    EXPECT_EQ(bound->contentType, NodeContentType::string);
    EXPECT_EQ(panel->tabIndex(), 0);
    EXPECT_FALSE(panel->frame().rows().find(QStringLiteral("tabs")));

    CodeEdits::editContent(selection(), QStringLiteral("777"));
    EXPECT_EQ(bound->content, "12345678");
    CodeEdits::fixedContent(selection());
    EXPECT_FALSE(bound->isLinkVariable());
    EXPECT_EQ(bound->content, "777");
}

TEST_F(CodePanelTest, TheZoomModeIsOneUndoStepThatUndoAndRedoCarry)
{
    select({"a"});
    CodeEdits::setZoom(selection(), 1);
    EXPECT_FALSE(node<MvBarcodeNode>("a")->ratioBox());
    controller->undo();
    EXPECT_TRUE(node<MvBarcodeNode>("a")->ratioBox());
    controller->redo();
    EXPECT_FALSE(node<MvBarcodeNode>("a")->ratioBox());
}

TEST_F(CodePanelTest, ContentTheSymbologyCannotEncodeIsKeptAndShownAsAnError)
{
    select({"a"});
    const auto ean13 = LvBarcodeType::defBarcodeTypes()[4];
    CodeEdits::setSymbology(selection(), ean13);
    CodeEdits::editContent(selection(), QStringLiteral("not digits"));
    const auto node = this->node<MvBarcodeNode>("a");
    EXPECT_EQ(node->content, "not digits");
    QImage screen(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    node->build(painter, node->realSize(), NodeBuildContext{controller.get(), controller.get(), [] {}});
    EXPECT_FALSE(node->prepareError().isEmpty());
}

// The symbology and its own words for what it refuses stand under the content field as the content is typed.
TEST_F(CodePanelTest, ContentTheSymbologyRefusesIsSaidUnderTheFieldAsItIsTyped)
{
    select({"a"});
    const auto linear = LvBarcodeType::defBarcodeTypes();
    const struct {
        int symbology; // in defBarcodeTypes
        const char *typed;
        const char *shown;
    } cases[] = {
        {4, "4006381333931", ""},
        {4, "400638133393", ""},
        {4, "ABC", "EAN13 cannot encode this content: Invalid character in data (digits and \"+\" only)"},
        {4, "4006381333932", "EAN13 cannot encode this content: Invalid check digit '2', expecting '1'"},
        {4, "40063813", "EAN13 cannot encode this content: EAN-13 takes 12 or 13 digits"},
        {8, "12345", "ITF cannot encode this content: interleaved 2 of 5 needs an even number of digits"},
        {8, "12A4", "ITF cannot encode this content: Invalid character in data (digits only)"},
        {0, "ABC", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        CodeEdits::setSymbology(selection(), linear[c.symbology]);
        auto *panel = showPanel<CodeView>();
        auto *field = dynamic_cast<CodeFixedContent *>(panel->frame().rows().find(QStringLiteral("fixed")));
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->textEdit());
        field->textEdit()->setPlainText(QString::fromUtf8(c.typed));
        EXPECT_EQ(node<MvBarcodeNode>("a")->content, c.typed);
        EXPECT_EQ(field->refusalShown(), QString::fromUtf8(c.shown));
    }
}

TEST_F(CodePanelTest, HintsFollowTheSymbology)
{
    const auto linear = LvBarcodeType::defBarcodeTypes();
    EXPECT_EQ(CodeEdits::hintText(linear[1]), CodeEdits::hintText(linear[2])); // Code 39 as Code 93
    EXPECT_EQ(CodeEdits::hintText(linear[1]), osTr(QStringLiteral("code93_hint_text")));
    EXPECT_EQ(CodeEdits::hintText(LvBarcodeType::defQrcodeTypes().front()), osTr(QStringLiteral("text_please_enter")));
}

TEST_F(CodePanelTest, AQrCodeShowsOnlyTheSymbologyAndColour)
{
    struct Case {
        const char *key;
        QStringList present;
        QStringList absent;
    } cases[] = {{"qr", {"zoom", "color"}, {"position", "font", "align"}},
                 {"a", {"zoom", "position", "font", "align", "color"}, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        select({QString::fromLatin1(c.key)});
        auto *panel = showPanel<CodeView>();
        auto *settings = dynamic_cast<CodeTextSeting *>(panel->frame().rows().find(QStringLiteral("settings")));
        ASSERT_TRUE(settings);
        for (const QString &row : c.present)
            EXPECT_TRUE(settings->frame().rows().find(row)) << row.toStdString();
        for (const QString &row : c.absent)
            EXPECT_FALSE(settings->frame().rows().find(row)) << row.toStdString();
        auto *zoom = dynamic_cast<CodeZoom *>(settings->frame().rows().find(QStringLiteral("zoom")));
        EXPECT_EQ(bool(zoom->rows().find(QStringLiteral("zoom"))), c.absent.isEmpty());
        editor.reset();
    }
}

TEST_F(CodePanelTest, AFontHeightThatIsNoNumberChangesNothing)
{
    select({"a"});
    CodeEdits::typeFontHeight(selection(), QString());
    CodeEdits::typeFontHeight(selection(), QStringLiteral("1x"));
    EXPECT_EQ(node<MvBarcodeNode>("a")->fontHeight, 12);
    CodeEdits::typeFontHeight(selection(), QStringLiteral("500"));
    EXPECT_EQ(node<MvBarcodeNode>("a")->fontHeight, 500); // as typed, until the box is left
    EXPECT_EQ(CodeEdits::commitFontHeight(selection(), 500), std::nullopt);
    EXPECT_EQ(node<MvBarcodeNode>("a")->fontHeight, 300);
    EXPECT_EQ(CodeEdits::commitFontHeight(selection(), std::nullopt), 300);
}

TEST_F(CodePanelTest, TabFocusLeavesTheContentUnchangedAndWalksThePanelBothWays)
{
    select({"a"});
    auto *panel = showPanel<CodeView>();
    editor->activateWindow();
    auto *fixed = dynamic_cast<EditTextFiled *>(panel->frame().rows().find(QStringLiteral("fixed")));
    ASSERT_TRUE(fixed);
    QPlainTextEdit *content = fixed->textEdit();
    ASSERT_TRUE(content);
    content->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), content);

    QTest::keyClick(content, Qt::Key_Tab);
    QApplication::processEvents();
    QWidget *next = QApplication::focusWidget();
    EXPECT_NE(next, content) << "Tab moves on";
    EXPECT_TRUE(next && panel->isAncestorOf(next)) << "to the next field of the panel";
    EXPECT_EQ(content->toPlainText(), "12345678");
    EXPECT_EQ(node<MvBarcodeNode>("a")->content, "12345678");

    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), content) << "Shift+Tab comes back";

    // A pasted tab character is content like any other.
    content->insertPlainText(QStringLiteral("\t9"));
    QApplication::processEvents();
    EXPECT_TRUE(node<MvBarcodeNode>("a")->content.contains(QLatin1Char('\t')));
}
