/*
 * Drives the material picker with simulated mouse input inside a real flyout, against a fake
 * catalogue whose loaders finish at once. A click on a cell goes through the picker to the
 * selection callback and closes the flyout, whose future then yields the chosen material. The
 * catalogue notes what was loaded, tapped and selected, so a test can compare what the picker
 * asked for with what it reported. Events are pumped after opening and after closing, before
 * results are read.
 */
#include "fluent_controls/flyout_controller.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_material_dropdown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace material_dropdown_test {

MvViewBuilder labelView(const QString &text)
{
    // The text is captured by value because the builder is called later, once a parent widget
    // exists; that parent then owns the label.
    return [text](QWidget *parent) { return new QLabel(text, parent); };
}

// Host catalogue of three groups of six pictures; the third picture of "Animals" opens something of its
// own instead of being chosen.
struct Catalogue {
    MvMaterialAdapter::GroupBuilder groups()
    {
        return [](MivoraController &) {
            QList<LabelMaterialGroup> list;
            for (const char *name : {"Animals", "Food", "Signs"})
                list.append(LabelMaterialGroup{labelView(QString::fromLatin1(name))});
            return QtFuture::makeReadyFuture(list);
        };
    }
    MvMaterialAdapter::ChildrenBuilder children()
    {
        // The loader writes to this object through the captured pointer, so the catalogue must
        // stay alive and in place for as long as a picker can call it.
        return [this](MivoraController &, const LabelMaterialGroup &, int groupIndex) {
            loads.append(groupIndex);
            QList<LabelMaterialGroupChild> items;
            for (int i = 0; i < 6; ++i) {
                LabelMaterialGroupChild item;
                // Both indices go into the preview and the content, so a mix-up of page or cell
                // shows in the checked text: group 1, item 5 reads 1-5.
                item.preview = labelView(QStringLiteral("%1-%2").arg(groupIndex).arg(i));
                item.content = QStringLiteral("https://pictures.test/%1/%2.svg").arg(groupIndex).arg(i);
                item.nodeImageType = NodeImageType::networkSvg;
                if (groupIndex == 0 && i == 2)
                    item.onTap = [this](QWidget *context) { taps.append(context); };
                items.append(item);
            }
            return QtFuture::makeReadyFuture(items);
        };
    }
    QList<int> loads;
    QList<QWidget *> taps;
    QStringList selected;
};

void settle()
{
    // Several passes let work that itself queues further work finish before a test looks at the
    // outcome.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A shown window whose anchor opens the picker in a flyout, as the new-element bar does.
struct PickerWindow {
    explicit PickerWindow(std::optional<int> initialIndex)
    {
        window.resize(800, 600);
        anchor = new QWidget(&window);
        anchor->setGeometry(40, 40, 32, 32);
        window.show();
        QApplication::processEvents();
        LabelMaterialDropdownOptions options;
        options.controller = &controller;
        options.groupsLoader = catalogue.groups();
        options.childrenLoader = catalogue.children();
        options.onSelected = [this](const LabelMaterialGroup &, const LabelMaterialGroupChild &child, int g, int c) {
            catalogue.selected.append(QStringLiteral("%1/%2 %3").arg(g).arg(c).arg(child.content));
        };
        options.initialIndex = initialIndex;
        // The builder holds its own copy of the options, so the local may go out of scope; the
        // loaders inside still point at the catalogue member.
        result = flyouts.showFlyout(
            anchor, [options](FlyoutOverlay *overlay) { return new LabelMaterialDropdown(options, overlay); }, {});
        settle();
        picker = qobject_cast<LabelMaterialDropdown *>(flyouts.overlay()->content());
    }

    // Declaration order matters: members are destroyed in reverse, so the flyouts and the window
    // go before the controller and the catalogue that the picker's options point to.
    Catalogue catalogue;
    MivoraController controller;
    QWidget window;
    QWidget *anchor = nullptr;
    FlyoutController flyouts;
    QFuture<QVariant> result;
    LabelMaterialDropdown *picker = nullptr;
};

} // namespace material_dropdown_test

using namespace material_dropdown_test;

TEST(LabelMaterialDropdown, TabsPerGroupGridOfItemsAndAChoiceClosesWithTheNewMaterial)
{
    PickerWindow w(1);
    ASSERT_NE(w.picker, nullptr);
    ASSERT_TRUE(w.picker->isLoaded());
    EXPECT_EQ(w.picker->size(), QSize(300, 320));
    ASSERT_EQ(w.picker->groupDates().size(), 3);
    EXPECT_EQ(w.picker->currentIndex(), 1);
    EXPECT_EQ(w.picker->tab(0)->findChild<QLabel *>()->text(), "Animals");
    // The current tab shows its label in blue and the other in grey, although the host built both
    // labels the same way.
    EXPECT_EQ(w.picker->tab(1)->findChild<QLabel *>()->palette().color(QPalette::WindowText),
              QColor::fromRgba(0xFF3370FF));
    EXPECT_EQ(w.picker->tab(0)->findChild<QLabel *>()->palette().color(QPalette::WindowText),
              QColor::fromRgba(0xFF555555));
    // Only the page shown has asked for its items.
    EXPECT_EQ(w.catalogue.loads, QList<int>{1});

    // Four square cells to a row, 8 apart, inside 12 of padding: (300 - 24 - 24) / 4 = 63.
    MaterialDropdownGroupGridView *page = w.picker->page(1);
    ASSERT_EQ(page->cellCount(), 6);
    EXPECT_EQ(page->cell(0)->geometry(), QRect(12, 12, 63, 63));
    // One column step is 63 + 8 = 71. The fourth cell starts at 12 + 213 = 225 and ends at 288,
    // leaving exactly the 12 of padding in a width of 300; the fifth wraps to y = 83.
    EXPECT_EQ(page->cell(3)->geometry(), QRect(12 + 3 * 71, 12, 63, 63));
    EXPECT_EQ(page->cell(4)->geometry(), QRect(12, 12 + 71, 63, 63));
    EXPECT_EQ(page->cell(5)->findChild<QLabel *>()->text(), "1-5");

    QTest::mouseClick(page->cell(5), Qt::LeftButton, {}, page->cell(5)->rect().center());
    EXPECT_EQ(w.catalogue.selected, QStringList{"1/5 https://pictures.test/1/5.svg"});
    EXPECT_FALSE(w.flyouts.isOpen());
    // The flyout counts as closed straight after the click, but its future is read only once the
    // event loop has run.
    settle();
    ASSERT_TRUE(w.result.isFinished());
    const auto material = qvariant_cast<WillNewMaterial>(w.result.result());
    EXPECT_EQ(material.groupIndex, 1);
    EXPECT_EQ(material.childIndex, 5);
    EXPECT_EQ(material.child.content, "https://pictures.test/1/5.svg");
    EXPECT_EQ(material.child.nodeImageType, NodeImageType::networkSvg);
    EXPECT_EQ(MvMaterialAdapter::groupTitleText(material.group), "Food");
}

TEST(LabelMaterialDropdown, ArrowsStopAtTheEndsPagesLoadOnceAndOwnTapsDoNotChoose)
{
    PickerWindow w(5); // out of range: the first tab
    ASSERT_NE(w.picker, nullptr);
    EXPECT_EQ(w.picker->currentIndex(), 0);

    QTest::mouseClick(w.picker->previousButton(), Qt::LeftButton, {}, QPoint(19, 19));
    EXPECT_EQ(w.picker->currentIndex(), 0);
    QTest::mouseClick(w.picker->nextButton(), Qt::LeftButton, {}, QPoint(19, 19));
    QTest::mouseClick(w.picker->nextButton(), Qt::LeftButton, {}, QPoint(19, 19));
    EXPECT_EQ(w.picker->currentIndex(), 2);
    // On the last of three tabs another press changes nothing; the arrows do not wrap round to the
    // first.
    QTest::mouseClick(w.picker->nextButton(), Qt::LeftButton, {}, QPoint(19, 19));
    EXPECT_EQ(w.picker->currentIndex(), 2);

    // Back to a page already shown: its items are not asked for again.
    QTest::mouseClick(w.picker->tab(0), Qt::LeftButton);
    EXPECT_EQ(w.picker->currentIndex(), 0);
    settle();
    // Passing through a tab is enough to load it, so the list holds each group once in the order
    // shown, and the return to 0 adds no fourth entry.
    EXPECT_EQ(w.catalogue.loads, (QList<int>{0, 1, 2}));
    EXPECT_EQ(w.picker->page(0)->loads(), 1);

    // An item with its own tap action runs it with its cell, reports nothing and leaves the picker open.
    LabelButton *own = w.picker->page(0)->cell(2);
    QTest::mouseClick(own, Qt::LeftButton, {}, own->rect().center());
    EXPECT_EQ(w.catalogue.taps, QList<QWidget *>{own});
    EXPECT_TRUE(w.catalogue.selected.isEmpty());
    EXPECT_TRUE(w.flyouts.isOpen());
}

TEST(LabelMaterialDropdown, DraggingTheGridScrollsWithoutChoosing)
{
    PickerWindow w(0);
    MaterialDropdownGroupGridView *page = w.picker->page(0);
    ASSERT_EQ(page->cellCount(), 6);
    LabelButton *cell = page->cell(0);
    const QPoint start = cell->rect().center();
    QTest::mousePress(cell, Qt::LeftButton, {}, start);
    // Built by hand so that the left button counts as held during the move: no button changed,
    // left still down. The 20 pixels upwards are enough for the grid to take the press as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, -20)), cell->mapToGlobal(QPointF(start + QPoint(0, -20))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(cell, &move);
    QTest::mouseRelease(cell, Qt::LeftButton, {}, start + QPoint(0, -20));
    EXPECT_TRUE(w.catalogue.selected.isEmpty());
    EXPECT_TRUE(w.flyouts.isOpen());
    // The press ended as a scroll, not a click, so the cell must not be left in its pressed state.
    EXPECT_FALSE(cell->isPressed());
}
