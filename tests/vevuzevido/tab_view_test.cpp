#include "../design/fake_design_clock.h"
#include "vevuzevido/views/widgets/custom_tab_view.h"
#include "vevuzevido/views/widgets/fluent_tab_header.h"
#include "vevuzevido/views/widgets/fluent_tab_strip_button.h"
#include "vevuzevido/views/widgets/fluent_tab_view.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWheelEvent>

// The main window's part: it keeps the tab list and the selection and rebuilds the view on every change.
class TabViewTest : public ::testing::Test {
protected:
    // The strip gets width - 8 (its start padding); no footer.
    void open(QStringList names, int current = 0, int width = 1040, bool closable = true)
    {
        this->names = std::move(names);
        this->current = current;
        this->closable = closable;
        for (int i = 0; i < this->names.size(); ++i)
            pages.push_back(new QWidget);
        view = new CustomTabView(options(), &window);
        view->setGeometry(0, 0, width, 300);
        window.resize(width, 300);
        window.show();
        view->show();
    }
    CustomTabViewOptions options()
    {
        CustomTabViewOptions o;
        o.currentIndex = current;
        o.onChanged = [this](int index) {
            changes.push_back(index);
            current = index;
            rebuild();
        };
        o.onNewPressed = [this] { ++newPressed; };
        o.hoverColor = QColor::fromRgba(0xFFE8EAED);
        for (int i = 0; i < names.size(); ++i) {
            FluentTab tab;
            tab.text = names[i];
            if (closable)
                tab.closeIcon = FluentTabStripButton::glyph(FluentTabStripButton::Glyph::Close, 10);
            tab.body = pages[i];
            const QString name = names[i];
            tab.onClosed = [this, name] {
                closed << name;
                const int index = int(names.indexOf(name));
                names.removeAt(index);
                pages.erase(pages.begin() + index);
                current = std::clamp(current > index ? current - 1 : current, 0, std::max(0, int(names.size()) - 1));
                rebuild();
            };
            o.tabs.push_back(tab);
        }
        return o;
    }
    void rebuild() { view->setOptions(options()); }
    FluentTabView *tabs() const { return view->tabView(); }
    QRect headerRect(int index) const
    {
        FluentTabHeader *header = tabs()->tabHeader(index);
        return QRect(header->mapTo(&window, QPoint(0, 0)), header->size());
    }

    ScopedFakeClock clock;
    QWidget window;
    CustomTabView *view = nullptr;
    QStringList names;
    std::vector<QPointer<QWidget>> pages;
    int current = 0;
    bool closable = true;
    std::vector<int> changes;
    int newPressed = 0;
    QStringList closed;
};

static QStringList tabNames(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Label %1").arg(i + 1);
    return list;
}

TEST_F(TabViewTest, TabsShareTheWidthBetween80And240)
{
    struct Case {
        int stripWidth;
        int count;
        double width;
        bool overflow;
    } cases[] = {
        {1032, 1, 240, false}, {1032, 3, 240, false}, {1032, 5, 200, false}, {1032, 8, 125, false},
        {1032, 12, 1000.0 / 12, false}, {1032, 13, 80, true}, {432, 5, 80, false}, {432, 6, 80, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stripWidth << " wide, " << c.count << " tabs");
        pages.clear();
        delete view;
        open(tabNames(c.count), 0, c.stripWidth + FluentTabView::kStartPadding);
        EXPECT_NEAR(tabs()->preferredTabWidth(), c.width, 1e-9);
        EXPECT_EQ(tabs()->isOverflowing(), c.overflow);
        EXPECT_EQ(tabs()->backwardButton()->isVisible(), c.overflow);
        EXPECT_EQ(tabs()->forwardButton()->isVisible(), c.overflow);
        // The tabs stand edge to edge at that width, the add button right after the row.
        EXPECT_NEAR(headerRect(c.count - 1).right() + 1, FluentTabView::kStartPadding + (c.overflow ? 32 : 0) +
                                                               c.count * c.width - tabs()->scrollOffset(),
                    1);
        if (!c.overflow)
            EXPECT_NEAR(tabs()->addButton()->x(), FluentTabView::kStartPadding + c.count * c.width, 1);
        else
            EXPECT_EQ(tabs()->addButton()->x(), FluentTabView::kStartPadding + c.stripWidth - 32);
    }
}

TEST_F(TabViewTest, ClosingKeepsTheWidthFor400MsSoTheNextCloseButtonIsUnderThePointer)
{
    open(tabNames(7), 0); // 1000 / 7 each
    const double seven = 1000.0 / 7;
    const QRect before = headerRect(2);
    const QPoint closeAt = tabs()->tabHeader(2)->closeButton()->mapTo(&window, QPoint(16, 12));

    QTest::mouseClick(tabs()->tabHeader(2)->closeButton(), Qt::LeftButton, {}, QPoint(16, 12));
    EXPECT_EQ(closed, QStringList{"Label 3"});
    ASSERT_EQ(names.size(), 6);
    EXPECT_NEAR(tabs()->preferredTabWidth(), 1000.0 / 6, 1e-9);
    EXPECT_NEAR(tabs()->tabWidth(), seven, 1e-9);
    EXPECT_EQ(headerRect(2), before);
    EXPECT_EQ(tabs()->tabHeader(2)->tab().text, "Label 4");
    EXPECT_EQ(tabs()->tabHeader(2)->closeButton()->mapTo(&window, QPoint(16, 12)), closeAt);

    // A second close within the hold restarts it with the width of that moment.
    clock->advance(300);
    QTest::mouseClick(tabs()->tabHeader(2)->closeButton(), Qt::LeftButton, {}, QPoint(16, 12));
    EXPECT_EQ(closed, (QStringList{"Label 3", "Label 4"}));
    EXPECT_NEAR(tabs()->tabWidth(), seven, 1e-9);
    EXPECT_NEAR(*tabs()->heldTabWidth(), 1000.0 / 6, 1e-9);
    clock->advance(399);
    EXPECT_TRUE(tabs()->heldTabWidth());
    EXPECT_NEAR(tabs()->tabWidth(), 1000.0 / 6, 1e-9); // the first hold's width, reached by animation
    clock->advance(1);
    EXPECT_FALSE(tabs()->heldTabWidth());
    clock->advance(FluentTabView::kWidthAnimationMs / 2);
    EXPECT_GT(tabs()->tabWidth(), 1000.0 / 6);
    EXPECT_LT(tabs()->tabWidth(), 200);
    clock->advance(FluentTabView::kWidthAnimationMs);
    EXPECT_DOUBLE_EQ(tabs()->tabWidth(), 200);
    EXPECT_EQ(headerRect(4).right() + 1, FluentTabView::kStartPadding + 1000);

    // A middle click closes too, even a tab without a close button; the owner decides.
    closable = false;
    rebuild();
    EXPECT_EQ(tabs()->tabHeader(0)->closeButton(), nullptr);
    QTest::mouseClick(tabs()->tabHeader(0), Qt::MiddleButton, {}, QPoint(20, 20));
    EXPECT_EQ(closed.last(), "Label 1");
    EXPECT_TRUE(changes.empty());
}

TEST_F(TabViewTest, ShortcutsWorkWhileTheFocusIsInsideTheView)
{
    open(tabNames(3), 1);
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(tabs()->hasFocus()) << "the view takes the focus when first shown";
    auto *field = new QWidget(pages[1]);
    field->setFocusPolicy(Qt::StrongFocus);
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // Hiding a page moves the focus on; keys go wherever it is.
    const auto ctrl = [&](Qt::Key key) {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, Qt::ControlModifier);
    };

    ctrl(Qt::Key_5);
    EXPECT_TRUE(changes.empty()) << "only three tabs";
    ctrl(Qt::Key_N);
    EXPECT_EQ(newPressed, 1);
    tabs()->setFocus();
    ctrl(Qt::Key_9);
    ctrl(Qt::Key_1);
    ctrl(Qt::Key_3);
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 2}));
    ctrl(Qt::Key_W);
    EXPECT_EQ(closed, QStringList{"Label 3"});
    ctrl(Qt::Key_F4);
    EXPECT_EQ(closed, (QStringList{"Label 3", "Label 2"}));
    EXPECT_EQ(names, QStringList{"Label 1"});

    // Focus outside the view: the keys are not the view's.
    QWidget outside(&window);
    outside.setFocusPolicy(Qt::StrongFocus);
    outside.show();
    outside.setFocus();
    ctrl(Qt::Key_N);
    EXPECT_EQ(newPressed, 1);
}

TEST_F(TabViewTest, SelectedPageShowsAloneAndTheSelectedTabDropsItsDividers)
{
    open(tabNames(4), 0);
    EXPECT_FALSE(tabs()->isDividerVisible(0));
    EXPECT_TRUE(tabs()->isDividerVisible(1));
    EXPECT_EQ(tabs()->currentPage(), pages[0]);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible()) << "hidden pages cannot take the focus";

    QTest::mouseClick(tabs()->tabHeader(2), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(tabs()->currentPage(), pages[2]);
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(tabs()->tabHeader(2)->isSelected());
    EXPECT_EQ(tabs()->tabHeader(2)->backgroundColor(), QColor::fromRgba(FluentTabColors::kSolidBackground));
    EXPECT_FALSE(tabs()->isDividerVisible(1));
    EXPECT_FALSE(tabs()->isDividerVisible(2));
    EXPECT_TRUE(tabs()->isDividerVisible(0));
    EXPECT_TRUE(tabs()->isDividerVisible(3));

    // A hovered tab takes the owner's hover colour and the primary text colour; pressed, a white wash.
    FluentTabHeader *other = tabs()->tabHeader(1);
    EXPECT_EQ(other->backgroundColor(), QColor(Qt::transparent));
    EXPECT_EQ(other->foregroundColor(), QColor::fromRgba(FluentTabColors::kTextSecondary));
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QApplication::sendEvent(other, &enter);
    EXPECT_EQ(other->backgroundColor(), QColor::fromRgba(0xFFE8EAED));
    EXPECT_EQ(other->foregroundColor(), QColor::fromRgba(FluentTabColors::kTextPrimary));
    QTest::mousePress(other, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(other->backgroundColor(), QColor::fromRgba(FluentTabColors::kPressedTab));
    QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(200, 200)); // let go outside: no selection
    EXPECT_EQ(changes, std::vector<int>{2});

    // Titles and close buttons carry their tooltips.
    EXPECT_EQ(tabs()->tabHeader(1)->tooltip()->message(), "Label 2");
    EXPECT_EQ(tabs()->tabHeader(1)->closeButton()->tooltip()->message(), "Close tab (Ctrl+F4)");
    EXPECT_EQ(tabs()->addButton()->tooltip()->message(), "Add new tab");

    // A closed tab's page goes with it; no tabs leaves the add button alone and no page area.
    QPointer<QWidget> gone = pages[2];
    tabs()->close(2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    while (!names.isEmpty())
        tabs()->close(0);
    EXPECT_FALSE(tabs()->pageArea()->isVisible());
    EXPECT_EQ(tabs()->currentPage(), nullptr);
    EXPECT_TRUE(tabs()->addButton()->isVisible());
    EXPECT_EQ(tabs()->addButton()->x(), FluentTabView::kStartPadding);
    QTest::mouseClick(tabs()->addButton(), Qt::LeftButton, {}, QPoint(16, 12));
    EXPECT_EQ(newPressed, 1);
}

TEST_F(TabViewTest, OverflowingStripScrollsByButtonsWheelAndToTheSelectedTab)
{
    open(tabNames(13), 0); // 80 wide each; 1000 - 64 of view for 1040 of tabs
    ASSERT_TRUE(tabs()->isOverflowing());
    EXPECT_EQ(tabs()->stripViewport()->width(), 1000 - 64);
    EXPECT_DOUBLE_EQ(tabs()->maxScrollOffset(), 1040 - 936);
    EXPECT_FALSE(tabs()->backwardButton()->isEnabled());
    EXPECT_EQ(tabs()->backwardButton()->tooltip(), nullptr) << "a disabled button shows no tooltip";
    EXPECT_TRUE(tabs()->forwardButton()->isEnabled());

    QTest::mouseClick(tabs()->forwardButton(), Qt::LeftButton, {}, QPoint(16, 12));
    clock->advance(50);
    EXPECT_GT(tabs()->scrollOffset(), 0);
    clock->advance(50);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 80);
    EXPECT_TRUE(tabs()->backwardButton()->isEnabled());
    EXPECT_EQ(tabs()->backwardButton()->tooltip()->message(), "Scroll tab list backward");
    QTest::mouseClick(tabs()->forwardButton(), Qt::LeftButton, {}, QPoint(16, 12));
    clock->advance(100);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 104) << "never past the end";
    EXPECT_FALSE(tabs()->forwardButton()->isEnabled());

    // The wheel moves one tab at once; towards the user is forward.
    const auto wheel = [&](int dy) {
        const QPointF at(20, 20);
        QWheelEvent event(at, tabs()->stripViewport()->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs()->stripViewport(), &event);
    };
    wheel(120);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 24);
    wheel(-120);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 104);
    wheel(120);
    wheel(120);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 0);

    // A rebuild keeps the position; selecting a tab out of view brings it fully in.
    rebuild();
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 0);
    current = 12;
    rebuild();
    clock->advance(100);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 104);
    EXPECT_EQ(headerRect(12).right(), tabs()->stripViewport()->mapTo(&window, QPoint(935, 0)).x());
    current = 0;
    rebuild();
    clock->advance(100);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 0);
    current = 5; // already in view: nothing moves
    rebuild();
    clock->advance(100);
    EXPECT_DOUBLE_EQ(tabs()->scrollOffset(), 0);
}

TEST_F(TabViewTest, SelectedShapeFlaresOutAtTheBottom)
{
    const QPainterPath shape = FluentTabHeader::selectedShape(QSizeF(100, 40));
    EXPECT_EQ(shape.boundingRect(), QRectF(-6, 0, 112, 40));
    EXPECT_EQ(shape.elementAt(0), QPointF(-6, 40));
    EXPECT_EQ(QPointF(shape.currentPosition()), QPointF(106, 40));
    EXPECT_TRUE(shape.contains(QPointF(50, 20)));
    EXPECT_FALSE(shape.contains(QPointF(1, 1))) << "rounded top corner";
}

TEST(TabHeaderTest, TitleStaysBetweenIconAndCloseButtonAndANarrowTabKeepsItsIconAlone)
{
    struct Case {
        int width;
        bool selected;
        const char *title;
        bool shows;
        bool overflows;
    } cases[] = {
        {240, false, "Invoice.label", true, false}, {150, true, "Invoice.label", true, true},
        {120, false, "Shipping label", true, true}, {80, false, "Label 9", false, false},
        {80, true, "Label 9", false, false},        {95, false, "A", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " in " << c.width << (c.selected ? ", selected" : ""));
        FluentTabHeader header;
        FluentTab tab;
        tab.text = QString::fromLatin1(c.title);
        QPixmap icon(20, 20);
        icon.fill(Qt::blue);
        tab.icon = icon;
        tab.closeIcon = FluentTabStripButton::glyph(FluentTabStripButton::Glyph::Close, 10);
        header.setTab(tab, c.selected, Qt::gray, [] { return QStringLiteral("Close tab"); });
        header.setAttribute(Qt::WA_DontShowOnScreen);
        header.show();
        header.resize(c.width, 40);
        const QRectF title = header.titleRect();
        const QMargins padding = c.selected ? FluentTabHeader::kSelectedPadding : FluentTabHeader::kPadding;
        EXPECT_TRUE(QRectF(header.rect().marginsRemoved(padding)).contains(title));
        EXPECT_GE(title.left(), padding.left() + 20 + FluentTabHeader::kIconGap);
        EXPECT_LE(title.right(), header.closeButton()->geometry().left() - FluentTabHeader::kCloseGap);
        EXPECT_EQ(header.showsTitle(), c.shows);
        EXPECT_EQ(header.titleOverflows(), c.overflows);
    }
}

// A language switched while the strip is open reaches its tooltips: the application tells every widget of a
// language change after it set the new default locale.
TEST_F(TabViewTest, TheTooltipsFollowALanguageSwitch)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    open(tabNames(2));
    EXPECT_EQ(tabs()->tabHeader(1)->closeButton()->tooltip()->message(), QStringLiteral("Tab schließen (Ctrl+F4)"));
    EXPECT_EQ(tabs()->addButton()->tooltip()->message(), QStringLiteral("Neuen Tab hinzufügen"));

    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    QEvent change(QEvent::LanguageChange);
    for (QWidget *widget : window.findChildren<QWidget *>())
        QCoreApplication::sendEvent(widget, &change);
    EXPECT_EQ(tabs()->tabHeader(1)->closeButton()->tooltip()->message(), QStringLiteral("Закрыть вкладку (Ctrl+F4)"));
    EXPECT_EQ(tabs()->addButton()->tooltip()->message(), QStringLiteral("Добавить вкладку"));
    QLocale::setDefault(before);
}

// The strip's buttons speak every language the application offers, not English with Chinese as the one other.
TEST(TabLabelsTest, EveryLanguageOfTheApplicationHasItsOwnLabels)
{
    const FluentTabLabels english = FluentTabLabels::forLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(english.closeTab, "Close tab");
    const struct {
        const char *locale;
        const char *closeTab;
    } cases[] = {{"de_DE", "Tab schließen"},   {"ru_RU", "Закрыть вкладку"}, {"ja_JP", "タブを閉じる"},
                 {"zh_CN", "关闭标签"},         {"zh_TW", "關閉分頁"},         {"es_ES", "Cerrar pestaña"},
                 {"pt_PT", "Fechar separador"}, {"id_ID", "Tutup tab"},       {"ms_MY", "Tutup tab"},
                 {"th_TH", "ปิดแท็บ"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        const FluentTabLabels labels = FluentTabLabels::forLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(labels.closeTab, QString::fromUtf8(c.closeTab));
        for (const auto &[own, inEnglish] : {std::pair{labels.addTab, english.addTab},
                                             std::pair{labels.scrollBackward, english.scrollBackward},
                                             std::pair{labels.scrollForward, english.scrollForward}}) {
            EXPECT_FALSE(own.isEmpty());
            EXPECT_NE(own, inEnglish);
        }
    }
}
