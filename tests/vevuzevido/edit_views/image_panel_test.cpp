/*
 * Drives the picture and material panels against a host that records what it is handed. A test
 * builds a label, swaps in the recording host if it wants one, selects nodes and then either works
 * the widgets of a shown panel or calls ImageEdits on the current selection. What comes back is
 * read from the nodes, from the undo history or from the host's lists. The host must be in place
 * before the panel is shown, because showPanel passes the controller's config on to the editor
 * scope.
 */
#include "edit_views_fixture.h"

#include "vevuzevido/state/mivora_host.h"
#include "vevuzevido/views/edit_views/image_view.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_slider.h"

#include <QPromise>
#include <QTest>

// Records what the panel hands over; effect processing succeeds or fails as told.
class RecordingNodes : public MivoraHost {
public:
    // Read at the moment an effect is requested, so a test can switch it between two requests.
    bool processes = true;
    // Pairs of isEnd and value in order of arrival; a drag gives some pairs with false and then
    // one with true.
    QList<std::pair<bool, double>> values;
    QStringList calls;

    bool editsPictures() const override { return true; }
    QFuture<bool> imageEffectTypeChange(MivoraController &, MvImageNode &node) override
    {
        // The type is read from the node during the call, so "effect:jitter" also shows that the
        // new type is already on the node before the host has answered.
        calls << QStringLiteral("effect:%1").arg(enumName(node.effectType));
        // The future is finished when it is returned, yet the tests still run the event loop
        // before they look at the node, so that whatever follows the answer has been done.
        return QtFuture::makeReadyFuture(processes);
    }
    void imageEffectValueChange(MivoraController &, MvImageNode &, bool isEnd, double value) override
    {
        values.append({isEnd, value});
    }
    void imageCrop(MivoraController &, MvImageNode &) override { calls << QStringLiteral("crop"); }
    void imageReplaceDataSource(MivoraController &, MvImageNode &) override { calls << QStringLiteral("replace"); }
};

namespace {

std::shared_ptr<MvImageNode> imageNode(const QString &key)
{
    LabelNodeArgs args;
    args.key = key;
    // The ratio starts locked, which gives setRatio(false) something to change the first time and
    // nothing the second.
    args.ratioBox = true;
    ImageNodeArgs image;
    image.binaryPath = QStringLiteral("/pictures/logo.png");
    return std::make_shared<MvImageNode>(image, QSizeF(30, 30), args);
}

// Materials and symbols are the same node class here and differ by their code alone, which decides
// the title of the panel.
std::shared_ptr<MvMaterialNode> materialNode(const QString &key, NodeCode code = NodeCode::material)
{
    LabelNodeArgs args;
    args.key = key;
    return std::make_shared<MvMaterialNode>(ImageNodeArgs{}, MaterialNodeArgs{.code = code}, QSizeF(20, 20), args);
}

} // namespace

class ImagePanelTest : public EditViewsFixture {
protected:
    void host()
    {
        // Needs the controller from makeLabel, so it is called after it. The config shares
        // ownership of the host, and the test keeps its own pointer to read the records.
        controller->config = std::make_shared<MivoraConfig>(nodes);
        controller->curAdapter();
    }
    // Reads the selection anew at each call instead of keeping one from before an edit.
    ImageEdits::Images images() const { return ImageEdits::Images::current(*controller); }

    std::shared_ptr<RecordingNodes> nodes = std::make_shared<RecordingNodes>();
};

TEST_F(ImagePanelTest, JitterHidesTheThresholdAndBlackAndWhiteShowsItAtTheStoredValue)
{
    makeLabel({imageNode("i")});
    select({"i"});
    auto *panel = showPanel<ImageView>();
    // findChild gives null for a missing slider, so the same lookup proves both presence and
    // absence. It is repeated after each change of type, since the slider goes away under jitter
    // and the earlier pointer can't be relied on.
    auto *slider = panel->findChild<LabelSlider *>(QStringLiteral("threshold"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->currentValue(), 201);
    EXPECT_EQ(panel->title(), osTr(QStringLiteral("new_image")));
    // With the editor's own host the type is stored all the same, each choice a step of its own.
    panel->findChild<LabelButton *>(osTr(QStringLiteral("image_effect_Jitter")))->options().onPressed();
    QApplication::processEvents();
    EXPECT_EQ(node<MvImageNode>("i")->effectType, NodeImageEffectType::jitter);
    EXPECT_FALSE(panel->findChild<LabelSlider *>(QStringLiteral("threshold")));
    panel->findChild<LabelButton *>(osTr(QStringLiteral("image_effect_black_White")))->options().onPressed();
    QApplication::processEvents();
    slider = panel->findChild<LabelSlider *>(QStringLiteral("threshold"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->currentValue(), 201);
    EXPECT_EQ(controller->nodesStack.undoCount(), 2u);
}

TEST_F(ImagePanelTest, OnlyTheReleasedOrLeftSliderValueEndsAChange)
{
    makeLabel({imageNode("i")});
    host();
    select({"i"});
    auto *panel = showPanel<ImageView>();
    auto *slider = panel->findChild<LabelSlider *>(QStringLiteral("threshold"));
    ASSERT_TRUE(slider);
    QWidget *track = slider->track();
    const int y = track->height() / 2;
    // One drag in three parts: pressed near the left end, moved to a third of the track and
    // released at its middle. However many live values this sends, the release alone may be marked
    // as the end, and it must carry the value the slider settles on.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(track, QPoint(track->width() / 3, y));
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(track->width() / 2, y));
    ASSERT_FALSE(nodes->values.isEmpty());
    const auto ends = std::count_if(nodes->values.begin(), nodes->values.end(), [](const auto &v) { return v.first; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(nodes->values.last().first);
    EXPECT_EQ(nodes->values.last().second, slider->precisionValue());

    nodes->values.clear();
    slider->scrollBy(0, -1);
    slider->scrollBy(0, -1);
    slider->pointerLeft();
    // Two scroll steps send a live value each, and the pointer leaving sends the end: 2 + 1 = 3.
    ASSERT_EQ(nodes->values.size(), 3);
    EXPECT_EQ(nodes->values.last(), std::make_pair(true, slider->precisionValue()));

    nodes->values.clear();
    auto *edit = slider->numberBox()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    // With the old number selected the typed one replaces it. Both Return and the loss of focus
    // follow, and neither may send a value marked as the end.
    QTest::keyClicks(edit, QStringLiteral("90"));
    QTest::keyClick(edit, Qt::Key_Return);
    edit->clearFocus();
    QApplication::processEvents();
    for (const auto &[isEnd, value] : nodes->values)
        EXPECT_FALSE(isEnd) << value;
}

TEST_F(ImagePanelTest, AFailedEffectGetsThePreviousTypeBackAndTheSameChoiceTwiceDoesNothing)
{
    makeLabel({imageNode("i")});
    host();
    select({"i"});
    // The host now answers false, so the type set to jitter has to go back to the blackAndWhite it
    // had before.
    nodes->processes = false;
    ImageEdits::setEffectType(images(), NodeImageEffectType::jitter);
    QApplication::processEvents();
    EXPECT_EQ(node<MvImageNode>("i")->effectType, NodeImageEffectType::blackAndWhite);
    nodes->processes = true;
    ImageEdits::setEffectType(images(), NodeImageEffectType::jitter);
    ImageEdits::setEffectType(images(), NodeImageEffectType::jitter);
    QApplication::processEvents();
    EXPECT_EQ(node<MvImageNode>("i")->effectType, NodeImageEffectType::jitter);
    // Three requests give two calls: the failed one and the first after it. The third asks for the
    // type the node already has and never reaches the host.
    EXPECT_EQ(nodes->calls, (QStringList{"effect:jitter", "effect:jitter"}));

    ImageEdits::run(images(), ImageEdits::Action::crop);
    ImageEdits::run(images(), ImageEdits::Action::replace);
    EXPECT_EQ(nodes->calls.mid(2), (QStringList{"crop", "replace"}));

    ImageEdits::setRatio(images(), false);
    ImageEdits::setRatio(images(), false);
    EXPECT_FALSE(node<MvImageNode>("i")->ratioBox());
    // One step for the whole test, though an effect was asked for three times and the ratio set
    // twice.
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ImagePanelTest, RecolouringSeveralMaterialsIsOneStepAndUnnamedSymbolsAreTitledSo)
{
    // The symbol is titled first on its own; the three materials are then selected without it, so
    // the colour goes to them alone.
    makeLabel({materialNode("a"), materialNode("b"), materialNode("c"), materialNode("s", NodeCode::symbol)});
    select({"s"});
    EXPECT_EQ(showPanel<MaterialView>()->title(), osTr(QStringLiteral("new_symbol")));
    select({"a", "b", "c"});
    EXPECT_EQ(showPanel<MaterialView>()->title(), osTr(QStringLiteral("new_material")));
    ImageEdits::setColor(ImageEdits::Pictures::current(*controller), Qt::red);
    for (const char *key : {"a", "b", "c"})
        EXPECT_EQ(node<MvMaterialNode>(QString::fromLatin1(key))->color(), QColor(Qt::red)) << key;
    // Three nodes changed by one call are undone together, not one by one.
    EXPECT_EQ(undoSteps(), 1);
}
