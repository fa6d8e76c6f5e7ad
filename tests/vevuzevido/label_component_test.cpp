/*
 * Checks how editor panels, theme lookup and dialogs behave when they are built and clicked.
 * Panels built inside an editor scope record what each build hands them, and the tests change the
 * selection on one shared controller, then compare the adapter and nodes each panel received. The
 * dialog tests open a view through the overlay manager, let it settle, click a part of it and read
 * the answer from a future. The last test paints a dialog frame into an image and judges its
 * shadow and corners by pixel colour.
 */
#include "../design/overlay_fixture.h"
#include "doc_test_node.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/entity/mv_text_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/mivora_inherited_widget.h"
#include "label_document/nodes/mv_text_node.h"
#include "vevuzevido/views/widgets/label_alert_dialog.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_component.h"
#include "vevuzevido/views/widgets/label_dialog_base_widget.h"
#include "vevuzevido/views/widgets/label_dialog_bottom_bar.h"
#include "vevuzevido/views/widgets/label_dialog_title_bar.h"
#include "vevuzevido/views/widgets/mivora_theme_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

// Stands for its code only: enough for the selection to find an adapter.
class KitCodeAdapter : public MvNodeAdapter<LabelCanvasNode> {
public:
    using MvNodeAdapter::MvNodeAdapter;
    // Answers with a finished future that holds a null node. The override has to exist for the
    // class to be usable, and these tests select nodes that are already on the label, so no node
    // is created through it.
    QFuture<LabelNodePtr> createNode(MivoraController &, const WillNewNodeInfo &, QPointF,
                                     const std::optional<QString> &) override
    {
        return QtFuture::makeReadyFuture(LabelNodePtr());
    }
};

// Records what each build handed over.
template <class A, class N>
class RecordingPanel : public LabelComponent<A, N> {
public:
    // The flag is what rebuild() hands back, so one template gives both a panel that follows
    // notifications and one that does not.
    explicit RecordingPanel(bool follows, QWidget *parent = nullptr) : LabelComponent<A, N>(parent), follows(follows) {}
    bool follows;
    MivoraController *builtWith = nullptr;
    const MivoraTheme *themeSeen = nullptr;

protected:
    bool rebuild() const override { return follows; }
    // Keeps addresses, not copies, so a test can check that the panel got the very same theme and
    // controller objects.
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override
    {
        themeSeen = &theme;
        builtWith = &controller;
    }
};
using TextPanel = RecordingPanel<MvTextAdapter, MvTextNode>;
using AnyPanel = RecordingPanel<MvBaseAdapter, LabelCanvasNode>;

// Sets up a 60 x 40 label with three texts, a line, a barcode and two images, and two panels over
// it. One panel accepts just text nodes, the other any kind of node. Nodes are picked by their
// short keys, such as "A" or "I2".
class LabelComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor's text adapter; a stand-in for every other kind.
        MivoraConfig::setAdapterFactory([](const auto &) {
            QList<MvAdapterEntry> entries{{NodeCode::text, std::make_shared<MvTextAdapter>()}};
            for (NodeCode code : MivoraConfig::adapterCodes()) {
                // Text already has its entry from the line above the loop; without this check it
                // would get a second one.
                if (code != NodeCode::text)
                    entries.append({code, std::make_shared<KitCodeAdapter>(code)});
            }
            return entries;
        });
        MivoraControllerArgs args;
        args.size = {60, 40};
        args.nodes = {text("A"), text("B"), text("C"), other(NodeCode::line, "L"), other(NodeCode::barcode, "Q"),
                      other(NodeCode::image, "I1"), other(NodeCode::image, "I2")};
        controller = std::make_unique<MivoraController>(args);
        // Work handed to the deferrer is dropped instead of run, so no postponed callback can
        // change the state in the middle of a test.
        controller->setDeferrer([](int, std::function<void()>) {});
        MivoraConfig::setAdapterFactory(nullptr);
        // The panels are children of body, which is a child of the scope. The two raw pointers
        // stored here own nothing and are good only while that widget tree lives.
        editor = std::make_unique<MivoraInheritedWidget>(
            [this](QWidget *scope) {
                auto *body = new QWidget(scope);
                textPanel = new TextPanel(false, body);
                anyPanel = new AnyPanel(true, body);
                return body;
            },
            controller->config, controller.get());
    }

    static LabelNodePtr text(const QString &key)
    {
        return std::make_shared<MvTextNode>(key, std::nullopt, QPointF(), key, 12, 0);
    }
    static LabelNodePtr other(NodeCode code, const QString &key)
    {
        LabelNodeArgs args;
        args.key = key;
        return std::make_shared<DocTestNode>(code, QSizeF(20, 10), args, QStringLiteral("x"));
    }
    // Missing nodes and an empty list both come out as an empty key list, which is why the tests
    // also check has_value().
    template <class List>
    static QStringList keysOf(const std::optional<List> &nodes)
    {
        QStringList keys;
        if (nodes) {
            for (const auto &node : *nodes)
                keys << node->key;
        }
        return keys;
    }

    // Members are destroyed in reverse order, so the editor goes first. It was given a raw pointer
    // to this controller, and swapping the two declarations would leave it pointing at a dead
    // object for a moment.
    std::unique_ptr<MivoraController> controller;
    std::unique_ptr<MivoraInheritedWidget> editor;
    TextPanel *textPanel = nullptr;
    AnyPanel *anyPanel = nullptr;
};

TEST_F(LabelComponentTest, SelectionDecidesAdapterAndNodesPerComponentClass)
{
    struct Case {
        const char *name;
        QStringList select; // in the order the user picks
        // No value means that no adapter fits the selection; the node list must then be missing
        // too, not merely empty.
        std::optional<NodeCode> anyAdapter;
        QStringList anyNodes;
        bool textAdapter;
        QStringList textNodes;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt, {}, false, {}},
        {"one text", {"B"}, NodeCode::text, {"B"}, true, {"B"}},
        // Bottom first whatever the order of picking; the top-most is shown.
        {"C, A, B", {"C", "A", "B"}, NodeCode::text, {"A", "B", "C"}, true, {"A", "B", "C"}},
        {"two texts and a line", {"A", "B", "L"}, std::nullopt, {}, false, {}},
        {"a barcode in a text panel", {"Q"}, NodeCode::barcode, {"Q"}, false, {}},
        {"one image", {"I1"}, NodeCode::image, {"I1"}, false, {}},
        {"two images", {"I1", "I2"}, std::nullopt, {}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Selections add up from one select() call to the next, so what the previous case picked
        // has to go first.
        controller->deselectAll();
        for (const QString &key : c.select)
            controller->select(key);
        // Builds are asked for directly, because the text panel does not follow notifications and
        // the editor is not shown in this test.
        anyPanel->build();
        textPanel->build();

        EXPECT_EQ(anyPanel->builtWith, controller.get());
        EXPECT_EQ(anyPanel->themeSeen, &MivoraTheme::instance());
        EXPECT_EQ(textPanel->builtWith, controller.get()); // built even with nothing to edit
        ASSERT_EQ(bool(anyPanel->adapter), c.anyAdapter.has_value());
        if (c.anyAdapter) {
            EXPECT_EQ(anyPanel->adapter->nodeCode(), *c.anyAdapter);
        }
        EXPECT_EQ(keysOf(anyPanel->nodes), c.anyNodes);
        // Adapter and nodes come and go together. Two texts and a line mix kinds and give neither;
        // two images share a kind and still give neither, while three texts give both.
        EXPECT_EQ(anyPanel->nodes.has_value(), c.anyAdapter.has_value());
        EXPECT_EQ(bool(textPanel->adapter), c.textAdapter);
        EXPECT_EQ(textPanel->nodes.has_value(), c.textAdapter);
        EXPECT_EQ(keysOf(textPanel->nodes), c.textNodes);
        // For the picks C, A, B the panel lists A, B, C, so infoNode() has to be C. Without text
        // nodes it has to be null, which reads here as an empty key.
        const QString shown = c.textNodes.isEmpty() ? QString() : c.textNodes.last();
        EXPECT_EQ(textPanel->infoNode() ? textPanel->infoNode()->key : QString(), shown);
    }
}

TEST_F(LabelComponentTest, BuildsBeforeShowingAndOnlyFollowersRebuildOnNotifications)
{
    editor->show();
    EXPECT_EQ(textPanel->buildCount(), 1);
    EXPECT_EQ(anyPanel->buildCount(), 1);
    controller->select("A");
    controller->notifyListeners();
    EXPECT_EQ(textPanel->buildCount(), 1);
    // A lower bound leaves room for select() to notify as well as the explicit call; the text
    // panel's count, in contrast, must stay at exactly one.
    EXPECT_GE(anyPanel->buildCount(), 2);
    EXPECT_EQ(keysOf(anyPanel->nodes), QStringList{"A"});
}

TEST(MivoraThemeDataTest, LookupOrderExplicitScopeCarrierConstant)
{
    MivoraTheme other;
    QWidget outside;
    // Results are compared by address: lookup has to hand out the theme object itself, not an
    // equal copy. With no scope and no explicit theme it ends at the shared instance.
    EXPECT_EQ(&MivoraThemeData::resolve(&outside), &MivoraTheme::instance());
    EXPECT_EQ(&MivoraThemeData::resolve(&outside, &other), &other);
    EXPECT_EQ(MivoraThemeData::maybeThemeOf(&outside), nullptr);

    auto *inner = new QWidget;
    MivoraThemeData carrier(other, inner);
    EXPECT_EQ(MivoraThemeData::maybeOf(inner), &carrier);
    // The carrier's theme wins over the shared instance, although no explicit theme is passed
    // here.
    EXPECT_EQ(&MivoraThemeData::resolve(inner), &other);
}

class EditorDialogTest : public OverlayFixture {
protected:
    // Gives null when the top view is not a dialog frame or when there is no view, so callers
    // check the result before using it.
    LabelDialogBaseWidget *frame() const
    {
        return dynamic_cast<LabelDialogBaseWidget *>(OverlayManager::instance().topView());
    }
    void clickButton(LabelButton *button)
    {
        // A failed ASSERT returns from this helper alone. The calling test runs on, and its later
        // checks on the future then fail as well.
        ASSERT_TRUE(button);
        click(button);
    }
};

TEST_F(EditorDialogTest, GeneralAndDeleteAlertsAnswerWithTheClosingButton)
{
    using B = LabelAlertDialogButton;
    enum class Press { confirm, cancel, close, mask };
    struct Case {
        const char *name;
        bool remove;
        Press press;
        // An empty result stands for a click on the mask. It differs from the title bar's close
        // button, which answers cancel.
        LabelAlertDialog::Result expected;
    };
    const Case cases[] = {
        {"general confirm", false, Press::confirm, B::confirm},
        {"general cancel", false, Press::cancel, B::cancel},
        {"general close", false, Press::close, B::cancel},
        {"general mask", false, Press::mask, std::nullopt},
        {"delete confirm", true, Press::confirm, B::remove},
        {"delete cancel", true, Press::cancel, B::cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto future = c.remove ? LabelAlertDialog::confirmDelete(host.get(), "Remove it?")
                               : LabelAlertDialog::general(host.get(), "Go on?");
        settle();
        LabelDialogBaseWidget *dialog = frame();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleBar()->titleLabel()->text(), osTr("general_tip"));
        EXPECT_EQ(*dialog->bottomBar()->confirmButton()->options().text,
                  osTr(c.remove ? "tbar_delete" : "general_confirm"));
        // The colours read as alpha, red, green, blue: the delete button is an opaque red (255,
        // 82, 82), the general one an opaque blue (51, 112, 255).
        EXPECT_EQ(dialog->bottomBar()->confirmButton()->currentFill().rgba(), c.remove ? 0xFFFF5252 : 0xFF3370FF);
        EXPECT_EQ(*dialog->bottomBar()->cancelButton()->options().text, osTr("general_cancel"));
        EXPECT_EQ(dialog->box()->width(), 440);
        switch (c.press) {
        case Press::confirm: clickButton(dialog->bottomBar()->confirmButton()); break;
        case Press::cancel: clickButton(dialog->bottomBar()->cancelButton()); break;
        case Press::close: clickButton(dialog->titleBar()->closeButton()); break;
        // A point near the host's corner, chosen to miss the 440 wide box and land on the mask.
        case Press::mask: clickAt({3, 3}); break;
        }
        settle();
        // result() waits for an unfinished future, so without this check a dialog that failed to
        // answer would hang the test instead of failing it.
        ASSERT_TRUE(future.isFinished());
        EXPECT_EQ(future.result(), c.expected);
        // The next case takes the top view for its own dialog, so nothing may stay open from this
        // one.
        EXPECT_EQ(overlays().openCount(), 0);
    }
}

TEST_F(EditorDialogTest, OwnConfirmActionKeepsTheDialogOpenAndCancelCanBeHidden)
{
    int confirms = 0;
    LabelAlertOptions options;
    options.title = "Variables";
    options.showCancelBtn = false;
    // A handler of its own replaces the closing: the first press just raises the count, the second
    // calls close(), whose argument becomes the answer. The count is captured by reference, so the
    // dialog must not call the handler after the test has returned.
    options.onConfirm = [&](QWidget *frame) {
        if (++confirms == 2)
            LabelAlertDialog::close(frame, LabelAlertDialogButton::confirm);
    };
    auto future = LabelAlertDialog::general(host.get(), "Rename?", options);
    settle();
    LabelDialogBaseWidget *dialog = frame();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleBar()->titleLabel()->text(), "Variables");
    // A hidden cancel button is a null pointer, not an invisible widget, so code that reaches for
    // it has to check.
    EXPECT_EQ(dialog->bottomBar()->cancelButton(), nullptr);
    clickButton(dialog->bottomBar()->confirmButton());
    EXPECT_EQ(confirms, 1);
    EXPECT_FALSE(future.isFinished());
    clickButton(dialog->bottomBar()->confirmButton());
    ASSERT_TRUE(future.isFinished());
    EXPECT_EQ(future.result(), LabelAlertDialogButton::confirm);
}

TEST_F(EditorDialogTest, FrameGivesTheContentTheRestOfABoundedHeightAndCarriesTheTheme)
{
    auto *content = new QWidget;
    LabelDialogOptions options;
    options.title = "Frame";
    options.content = content;
    options.height = 220;
    auto *view = new LabelDialogBaseWidget(options);
    overlays().showDialog(view);
    settle();
    // With the title bar at 48, the content gets 220 - 48 = 172 less the height of the bottom bar.
    EXPECT_EQ(content->height(), 220 - view->titleBar()->height() - view->bottomBar()->height());
    EXPECT_EQ(view->titleBar()->height(), 48);
    // Outside the editor scope: controls inside find the theme on the carrier the frame installs.
    LabelButton *confirm = view->bottomBar()->confirmButton();
    EXPECT_EQ(MivoraInherited::maybeThemeOf(confirm), nullptr);
    EXPECT_EQ(MivoraThemeData::maybeThemeOf(confirm), &MivoraTheme::instance());
    overlays().dismiss();
}

TEST(EditorDialogFrameTest, ShadowShowsRoundTheBoxAndTheTitleBarFollowsItsCorners)
{
    LabelDialogOptions options;
    options.title = "Frame";
    options.content = new QLabel("content");
    options.width = 360;
    LabelDialogBaseWidget frame(options);
    // The frame is laid out and painted as if shown, yet no window appears on the screen.
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.show();
    frame.adjustSize();
    // Pending layout events have to run before the box's geometry is read.
    QApplication::processEvents();
    // The box's position is mapped into the frame's coordinates, which are also the pixel
    // coordinates of the image painted below.
    const QRect box(frame.box()->mapTo(&frame, QPoint(0, 0)), frame.box()->size());
    // Room for the shadow on every side, more below where it falls.
    EXPECT_GE(box.left(), LabelDialogBaseWidget::kShadowBlur);
    // QRect::bottom() is the last row inside the box, hence the extra 1. In a frame 300 high, a
    // box with its top at 20 and a height of 200 has its bottom at 219 and 80 rows below it.
    EXPECT_GE(frame.height() - box.bottom() - 1, LabelDialogBaseWidget::kShadowBlur);

    constexpr QRgb backdrop = 0xFFE9EBEF;
    QImage image(frame.size(), QImage::Format_ARGB32);
    image.fill(backdrop);
    frame.render(&image);
    // The backdrop's grey value is 234, so a pixel counts as shadow only below 230. The margin
    // keeps tiny rounding differences from passing as shadow.
    const auto darker = [&](QPoint at) { return qGray(image.pixel(at)) < qGray(backdrop) - 4; };
    EXPECT_TRUE(darker(QPoint(box.center().x(), box.bottom() + LabelDialogBaseWidget::kShadowOffset)))
        << "shadow under the box";
    EXPECT_TRUE(darker(QPoint(box.left() - 2, box.center().y()))) << "shadow beside the box";
    EXPECT_FALSE(darker(QPoint(box.center().x(), 1))) << "fades out within its room";
    // The title bar's grey stops at the box's rounded corner.
    EXPECT_NE(image.pixel(box.topLeft()), QColor::fromRgba(0xFFEDEEF1).rgba());
    // Two radii to the right and one row down is past the rounded corner, so here the title bar's
    // own grey must show.
    EXPECT_EQ(image.pixel(box.topLeft() + QPoint(LabelDialogBaseWidget::kRadius * 2, 1)),
              QColor::fromRgba(0xFFEDEEF1).rgba());
}
