/*
 * Checks what a widget inside the editor can reach through the enclosing scope, and what the
 * controller does for it: notifications, toasts, locale, clipboard, paste and text styling. Tests
 * get their controllers from one helper that drops deferred work, so what they assert has to
 * happen synchronously. The overlay manager, the recognised locale and the last font directory are
 * program-wide, so they outlive a single controller and the order of steps that touch them
 * matters.
 */
#include "doc_test_node.h"
#include "design/overlay_manager.h"
#include "ostrel/barcode_node.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_table_node.h"
#include "ostrel/lv_text_node.h"
#include "vevuzevido/entity/mv_base_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_utils.h"
#include "vevuzevido/views/mivora_inherited_widget.h"
#include "label_document/nodes/mv_text_node.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

// Counts how often the scope told it to follow the controller.
class CountingDependent : public QLabel, public MivoraScopeDependent {
public:
    using QLabel::QLabel;
    void scopeChanged() override { ++changes; }
    int changes = 0;
};

// Overrides nothing, so a toast sent to it takes the default path of the host base class.
class ScopePlainHost : public MivoraHost {};

// Stands for a host with its own toast handling: it records the text and shows nothing, which lets
// a test tell the two routes apart.
class ScopeToasts : public MivoraHost {
public:
    void showToast(QWidget *, const QString &text) override { toasts.append(text); }
    QStringList toasts;
};

static std::unique_ptr<MivoraController> scopeController(MivoraControllerArgs args = {})
{
    // Only a missing size is filled in; a caller that passes its own keeps it.
    if (args.size.isEmpty())
        args.size = {40, 30};
    auto controller = std::make_unique<MivoraController>(args);
    // The deferrer discards the callback instead of running it, so no delayed work can fire in the
    // middle of a test or after its widgets are gone.
    controller->setDeferrer([](int, std::function<void()>) {});
    return controller;
}

TEST(MivoraScopeTest, ScopeIsFoundFromInsideAndRebuildsDependentsOnEveryNotification)
{
    auto controller = scopeController();
    CountingDependent *inner = nullptr;
    QLabel *plain = nullptr;
    // The builder has run by the time the constructor returns, since inner and plain are used
    // right after it. The body is parented to the scope before the lookup inside the builder,
    // because the scope is found from a widget's place in the tree.
    MivoraInheritedWidget editor(
        [&](QWidget *scope) {
            auto *body = new QWidget(scope);
            inner = new CountingDependent(body);
            plain = new QLabel(body);
            EXPECT_EQ(MvUtils::controllerOf(inner), controller.get());
            return body;
        },
        controller->config, controller.get());
    // Passing true asks to follow the scope as well as find it; plain leaves it out and merely
    // looks the scope up.
    EXPECT_EQ(MivoraInherited::maybeOf(inner, true), editor.scope());
    EXPECT_EQ(MivoraInherited::maybeOf(plain), editor.scope());
    EXPECT_EQ(&MivoraInherited::themeOf(inner), &MivoraTheme::instance());
    EXPECT_EQ(MvUtils::themeOf(inner), &MivoraTheme::instance());

    // Hidden: the notification waits until the editor shows again.
    controller->notifyListeners();
    EXPECT_EQ(inner->changes, 0);
    editor.show();
    EXPECT_EQ(inner->changes, 1);
    controller->notifyListeners();
    // Selecting an id that no node has still notifies. The count goes 1 from the show, 2 from
    // notifyListeners, 3 from this call.
    controller->select(QStringLiteral("none"));
    EXPECT_EQ(inner->changes, 3);
    // Only views that asked to follow are told.
    EXPECT_EQ(editor.scope()->rebuildCount(), 3);

    // A panel inside the scope commits its edit without holding the controller.
    auto text = std::make_shared<MvTextNode>(QStringLiteral("t"), std::nullopt, QPointF(), QStringLiteral("A"), 12, 0);
    controller->add(text, false);
    // The stack is initialised after the node is added, so the label with the node is the starting
    // state and canUndo can only become true through the edit below.
    controller->initNodesStack();
    const auto adapter = controller->adapterOfCode(NodeCode::text);
    adapter->selectedNodes = QList<LabelNodePtr>{text};
    text->bold = true;
    // The node was already changed directly; this call is what records the change as an undo step.
    // The context is a widget inside the scope, which is how the adapter gets to the controller.
    adapter->updateSelectNode({.context = plain});
    EXPECT_TRUE(controller->nodesStack.canUndo());

    // A widget with no scope above it gets null from the pointer lookups. MivoraInherited::themeOf
    // returns a reference and so has no such answer; maybeThemeOf is the form to use when the
    // scope may be absent.
    QWidget outside;
    EXPECT_EQ(MivoraInherited::maybeOf(&outside), nullptr);
    EXPECT_EQ(MvUtils::controllerOf(&outside), nullptr);
    EXPECT_EQ(MvUtils::themeOf(&outside), nullptr);
    EXPECT_EQ(MivoraInherited::maybeThemeOf(&outside), nullptr);
}

TEST(MivoraScopeTest, ToastsGoToTheHostsHandlerElseTheOverlayUnlessTheEditorRunsStandAlone)
{
    QWidget window;
    window.resize(400, 300);
    OverlayManager::instance().setHost(&window);
    auto controller = scopeController();
    MvUtils::showToast(&window, QStringLiteral("saved"), *controller);
    // Has to be checked before the plain host is tried, because the overlay toast created there
    // would make this check fail.
    EXPECT_EQ(OverlayManager::instance().toastView(), nullptr);

    const auto hooked = std::make_shared<ScopeToasts>();
    // The handler is read from the config at the time of the toast, so swapping the config on a
    // live controller is enough to change the route.
    controller->config = std::make_shared<MivoraConfig>(hooked);
    MvUtils::showToast(&window, QStringLiteral("saved"), *controller);
    EXPECT_EQ(hooked->toasts, QStringList{QStringLiteral("saved")});
    EXPECT_EQ(OverlayManager::instance().toastView(), nullptr);

    controller->config = std::make_shared<MivoraConfig>(std::make_shared<ScopePlainHost>());
    MvUtils::showToast(&window, QStringLiteral("saved"), *controller);
    EXPECT_NE(OverlayManager::instance().toastView(), nullptr);
    // The overlay manager outlives this test while the window is a local, so the host is cleared
    // before the window is destroyed.
    OverlayManager::instance().setHost(nullptr);
}

TEST(MivoraScopeTest, RussianStringsAreRecognised)
{
    auto controller = scopeController({.locale = QLocale(QLocale::Russian, QLocale::Russia)});
    // The helper takes no controller: its answer follows the locale last set by one, so this check
    // must come before setLocale.
    EXPECT_TRUE(MvLocaleTextUtil::isLocale());
    controller->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(MvLocaleTextUtil::isLocale());
    EXPECT_EQ(controller->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(MivoraScopeTest, EditorKeepsItsLabelStateInTheNodeLibrary)
{
    auto clipboard = std::make_shared<QList<LabelNodePtr>>();
    auto first = scopeController({.fontFolder = QStringLiteral("/fonts"), .copyNodes = clipboard});
    auto second = scopeController({.copyNodes = clipboard});
    // Reading through the base class pointer shows that the values sit in the library's own fields
    // and not in fields of the derived controller that would hide them.
    LabelCanvasController *library = first.get();
    EXPECT_EQ(library->copyNodes, clipboard);
    EXPECT_EQ(library->fontDirectory, "/fonts");
    EXPECT_EQ(library->backgroundColor, QColor::fromRgba(0xFFFFFFFF));
    EXPECT_EQ(library->arrowStep, 3);
    // A copy in one editor pastes in the other, and the paste re-checks the variable bindings: the pasted
    // node joins the variable whose name it carries.
    auto node = std::make_shared<DocTestNode>(
        NodeCode::text, QSizeF(40, 20),
        LabelNodeArgs{.key = QStringLiteral("a"), .variable = QStringLiteral("price")}, QStringLiteral("A"));
    first->add(node, false);
    first->copy({node});
    // The link exists before the paste and starts without ids, so the id found on it afterwards
    // can only come from the paste.
    second->variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("price"))};
    second->paste();
    EXPECT_EQ(second->nodes.size(), 1);
    EXPECT_EQ(second->pasteCount, 1);
    // Compared with the pasted node's own key and not with "a", so the check doesn't depend on the
    // paste keeping the key of the source.
    EXPECT_EQ(second->variableLinks.front()->ids, QStringList{second->nodes.front()->key});
    // The second controller has no font folder and leaves the program-wide one alone.
    EXPECT_EQ(LabelCanvasController::lastFontDirectory, "/fonts");
}

TEST(MivoraScopeTest, SelectionTextStyleTouchesTextLinearBarcodesAndTables)
{
    auto controller = scopeController();
    auto text = std::make_shared<LvTextNode>(QStringLiteral("A"), TextNodeStyle{}, QSizeF(40, 20),
                                             LabelNodeArgs{.key = QStringLiteral("t")});
    auto barcode = std::make_shared<BarcodeNode>(NodeCode::barcode, QStringLiteral("123"), LvBarcodeType{LvBarcodeSymbology::Code128, QStringLiteral("CODE128"), 80, std::nullopt},
                                                 12.0, 0, QSizeF(100, 40), BarcodeNodeArgs{},
                                                 LabelNodeArgs{.key = QStringLiteral("b")});
    auto qr = std::make_shared<BarcodeNode>(NodeCode::qrcode, QStringLiteral("123"), LvBarcodeType{LvBarcodeSymbology::QrCode, QStringLiteral("QR-CODE"), std::nullopt, std::nullopt}, 12.0, 0,
                                            QSizeF(60, 60), BarcodeNodeArgs{}, LabelNodeArgs{.key = QStringLiteral("q")});
    LvTableNodeArgs grid;
    grid.rowCount = 2;
    grid.columnCount = 2;
    auto table = std::make_shared<LvTableNode>(QPointF(0, 0), QSizeF(80, 40), grid,
                                               LabelNodeArgs{.key = QStringLiteral("g")});
    controller->addAll({text, barcode, qr, table}, false);
    controller->initNodesStack();

    // Nothing selected: nothing happens, no undo step.
    controller->selectionTextStyle({.fontSize = 30.0});
    EXPECT_EQ(text->fontSize, 14);
    EXPECT_FALSE(controller->nodesStack.canUndo());

    // The QR code is selected along with the others, so its unchanged values below show that it is
    // skipped for its kind and not for being unselected.
    controller->setSelection(OrderedKeySet(QStringList{QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("q"), QStringLiteral("g")}));
    const LvFontFamily family(QStringLiteral("Serif Test"), QStringLiteral("Serif"));
    controller->selectionTextStyle({.bold = true, .fontFamily = family, .fontSize = 30.0, .reverse = true});
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_TRUE(text->bold);
    EXPECT_TRUE(text->reverse);
    // ASSERT stops the test here if the family is missing, since the next line dereferences it.
    ASSERT_TRUE(text->lvFontFamily);
    EXPECT_EQ(text->lvFontFamily->fontFamily, "Serif Test");
    EXPECT_EQ(barcode->fontHeight, 30);
    ASSERT_TRUE(barcode->fontFamily);
    EXPECT_EQ(table->textSize, 30);
    EXPECT_TRUE(table->textBold);
    ASSERT_TRUE(table->lvFontFamily);
    EXPECT_EQ(qr->fontHeight, 12);
    EXPECT_FALSE(qr->fontFamily);
    EXPECT_TRUE(controller->nodesStack.canUndo());

    // With addChange false the style is applied without asking for an undo step; removeFamily
    // clears the family from the same three kinds of node that accept one.
    controller->selectionTextStyle({.addChange = false, .removeFamily = true});
    EXPECT_FALSE(text->lvFontFamily);
    EXPECT_FALSE(barcode->fontFamily);
    EXPECT_FALSE(table->lvFontFamily);
}
