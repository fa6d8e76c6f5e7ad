// The new-element bar arms pending nodes: plain buttons, the shape menu, and the material and symbol
// pickers that open on their own last group.
#include "editor_frame_fixture.h"

#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/flyout_overlay.h"
#include "vevuzevido/entity/mv_material_adapter.h"
#include "vevuzevido/state/mivora_config.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/tabs/new_node_bar.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_material_dropdown.h"

#include <QLabel>
#include <QTest>

namespace {

// A host with three material groups and three symbol groups of two pictures each.
class CatalogueHost : public MivoraHost {
public:
    // Materials and symbols get the same groups, so a difference between the two pickers can only
    // come from what is remembered for each.
    QFuture<QList<LabelMaterialGroup>> builderMaterialGroup(MivoraController &) override { return groups(); }
    QFuture<QList<LabelMaterialGroup>> builderSymbolGroup(MivoraController &) override { return groups(); }
    QFuture<QList<LabelMaterialGroupChild>> builderMaterialChildren(MivoraController &, const LabelMaterialGroup &,
                                                                    int group) override
    {
        return children(group);
    }
    QFuture<QList<LabelMaterialGroupChild>> builderSymbolChildren(MivoraController &, const LabelMaterialGroup &,
                                                                  int group) override
    {
        return children(group);
    }

private:
    static QFuture<QList<LabelMaterialGroup>> groups()
    {
        QList<LabelMaterialGroup> list;
        for (const char *name : {"One", "Two", "Three"}) {
            const QString title = QString::fromLatin1(name);
            // The title is captured by value because the builder can run after the loop's own
            // string is gone. The label is created under the parent it is handed, which then
            // deletes it.
            list.append(LabelMaterialGroup{[title](QWidget *parent) { return new QLabel(title, parent); }});
        }
        return QtFuture::makeReadyFuture(list);
    }
    static QFuture<QList<LabelMaterialGroupChild>> children(int group)
    {
        QList<LabelMaterialGroupChild> items;
        for (int i = 0; i < 2; ++i) {
            LabelMaterialGroupChild item;
            item.content = QStringLiteral("<svg id='%1-%2'/>").arg(group).arg(i);
            items.append(item);
        }
        return QtFuture::makeReadyFuture(items);
    }
};

class NewNodeBarTest : public EditorFrameFixture {
protected:
    // Reads through the frame, so showFrame has to come before this and before the helpers built
    // on it.
    NewNodeBar &bar() { return *frame->newNodeBar(); }
    void press(NodeCode code)
    {
        LabelButton *button = bar().button(code);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
    static void settle()
    {
        // Handling one event can queue others, so the loop is run several times before a test
        // looks at the result.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
    // Empty when nothing is armed, so a test can compare it directly with a code or with nullopt.
    std::optional<NodeCode> pending() const
    {
        return controller->willNewNode ? std::optional(controller->willNewNode->code) : std::nullopt;
    }
    // Opens the flyout by a mouse click and takes its content from the overlay. The result is null
    // if no overlay came up or if it holds something else. A pointer belongs to one opening; the
    // tests fetch a new one after each close.
    LabelMaterialDropdown *openPicker(NodeCode code)
    {
        press(code);
        FlyoutOverlay *overlay = bar().flyoutTarget(code)->controller()->overlay();
        return overlay ? qobject_cast<LabelMaterialDropdown *>(overlay->content()) : nullptr;
    }
    void closeFlyout(NodeCode code)
    {
        bar().flyoutTarget(code)->controller()->close();
        settle();
    }
    std::shared_ptr<MvMaterialAdapter> adapter(NodeCode code)
    {
        return std::dynamic_pointer_cast<MvMaterialAdapter>(controller->adapterOfCode(code));
    }
};

TEST_F(NewNodeBarTest, PlainButtonsArmTheirNodeAndTheDefaultDelegateArmsNoImage)
{
    makeLabel({});
    showFrame();
    ASSERT_EQ(bar().buttons().size(), 10);
    // Nothing is cleared between the presses: each button has to replace what the one before it
    // armed.
    for (const NodeCode code : {NodeCode::text, NodeCode::barcode, NodeCode::qrcode, NodeCode::serialNumber,
                                NodeCode::datetime, NodeCode::table}) {
        SCOPED_TRACE(int(code));
        press(code);
        EXPECT_EQ(pending(), code);
    }
    // A second press on the same button keeps the node armed; it does not toggle.
    press(NodeCode::text);
    press(NodeCode::text);
    EXPECT_EQ(pending(), NodeCode::text);
    // Images come only from a host that picks a file; the default host clears what was pending.
    press(NodeCode::image);
    EXPECT_EQ(pending(), std::nullopt);
}

TEST_F(NewNodeBarTest, ShapeMenuArmsItsShapeAndADismissKeepsWhatWasPending)
{
    makeLabel({});
    showFrame();
    // Armed first, so that there is a pending node for the dismissed shape menu to keep.
    press(NodeCode::text);
    press(NodeCode::path);
    CustomFlyoutTargetBuilder *target = bar().flyoutTarget(NodeCode::path);
    EXPECT_TRUE(target->isOpen());
    closeFlyout(NodeCode::path);
    EXPECT_EQ(pending(), NodeCode::text);

    const FluentMenuRows rows = NewNodeBar::shapeItems(*controller);
    ASSERT_EQ(rows.size(), 4);
    // The casts are unchecked, so rows 2 and 0 have to remain plain items. Row 2 arms a path node
    // with an oval shape, while row 0 arms the separate line code and not a path.
    std::static_pointer_cast<FluentMenuFlyoutItem>(rows[2])->onPressed();
    settle();
    ASSERT_EQ(pending(), NodeCode::path);
    EXPECT_EQ(controller->willNewNode->shapeType, LvShapeNodeType::oval);
    std::static_pointer_cast<FluentMenuFlyoutItem>(rows[0])->onPressed();
    settle();
    EXPECT_EQ(pending(), NodeCode::line);
}

TEST_F(NewNodeBarTest, PickerChoiceArmsAndAClosedPickerClears)
{
    makeLabel({});
    showFrame(std::make_shared<CatalogueHost>());
    LabelMaterialDropdown *picker = openPicker(NodeCode::material);
    ASSERT_NE(picker, nullptr);
    picker->setCurrentIndex(1);
    settle();
    // Page 1 and item 1 are the second of each, counted from 0, and come back as groupIndex and
    // childIndex.
    picker->page(1)->pressItem(1);
    settle();
    ASSERT_EQ(pending(), NodeCode::material);
    EXPECT_EQ(controller->willNewNode->material->groupIndex, 1);
    EXPECT_EQ(controller->willNewNode->material->childIndex, 1);

    // The material is still armed at this point. Unlike the shape menu, a picker closed without a
    // choice drops the pending node, even one armed through the other picker.
    ASSERT_NE(openPicker(NodeCode::symbol), nullptr);
    closeFlyout(NodeCode::symbol);
    EXPECT_EQ(pending(), std::nullopt);
}

TEST_F(NewNodeBarTest, EachPickerOpensOnItsOwnLastGroup)
{
    makeLabel({});
    showFrame(std::make_shared<CatalogueHost>());
    LabelMaterialDropdown *first = openPicker(NodeCode::material);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->currentIndex(), 0);
    closeFlyout(NodeCode::material);

    // Set while both pickers are closed, so the next opening has to read them. The two indexes
    // differ from each other and from the initial 0, so neither a memory shared by both pickers
    // nor a reset to the first group would pass.
    adapter(NodeCode::material)->lastMaterial = WillNewMaterial{.groupIndex = 2};
    adapter(NodeCode::symbol)->lastSymbol = WillNewMaterial{.groupIndex = 1};
    LabelMaterialDropdown *material = openPicker(NodeCode::material);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->currentIndex(), 2);
    closeFlyout(NodeCode::material);
    LabelMaterialDropdown *symbol = openPicker(NodeCode::symbol);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->currentIndex(), 1);
    closeFlyout(NodeCode::symbol);
}

// Every caption fits its button on one line, at one size, in every language: the bar widens for a language
// whose captions are longer than it (German "Seriennummer", Russian "Изображение", Portuguese "Código de
// barras", which would otherwise wrap and push its icon over the button above) and the frame moves what
// stands beside it; after a switch back, and after a switch, each button still arms its own node.
TEST_F(NewNodeBarTest, TheBarIsWideEnoughForEveryCaptionOfTheLanguage)
{
    makeLabel({});
    showFrame();
    // en_US has to stay last: the language is set by a static call, and the checks after the loop
    // expect the English width.
    for (const char *locale : {"de_DE", "ru_RU", "pt_PT", "ja_JP", "en_US"}) {
        LabelLocalizationsDelegate::setCurrentString(std::nullopt, QLocale(QString::fromLatin1(locale)));
        QEvent change(QEvent::LanguageChange);
        // The event goes to the bar alone, so the tool bar beside it has to move in answer to the
        // bar's new width. sendEvent delivers at once and does not take ownership, which is why
        // the event can live on the stack.
        QApplication::sendEvent(&bar(), &change);
        settle();
        EXPECT_EQ(bar().width(), bar().barWidth()) << locale;
        EXPECT_EQ(frame->toolBar()->x(), bar().barWidth()) << locale;
        for (LabelButton *button : bar().buttons()) {
            const QString caption = *button->options().text;
            const BNTextStyle &style = *button->options().textStyle;
            // Measured with no width limit and one line at most, this is the height of a single
            // line; a wrapped caption would be taller.
            EXPECT_EQ(button->textRect().height(), BNTextPainter::measure(caption, style, QWIDGETSIZE_MAX, 1).height())
                << locale << ": " << caption.toStdString();
            EXPECT_LE(BNTextPainter::measure(caption, style, QWIDGETSIZE_MAX, 1).width(),
                      bar().barWidth() - 2 * NewNodeBar::kButtonGap)
                << locale << ": " << caption.toStdString();
            // A long caption has to be met by a wider bar, not by smaller type.
            EXPECT_EQ(button->options().textStyle->size, 12) << locale << ": " << caption.toStdString();
        }
    }
    EXPECT_EQ(bar().barWidth(), NewNodeBar::kWidth) << "English fits the narrow bar";
    press(NodeCode::text);
    EXPECT_EQ(pending(), NodeCode::text);
}

} // namespace
