// The shared pieces of the list pages: what the search input reports, the grid's columns, what a cell
// shows for its parameters and which callback its buttons reach, and the select-all bar's states.
#include "support/png_bytes.h"
#include "support/wait_until.h"
#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_nav_bar.h"
#include "views/scene/scene_nav_input.h"
#include "views/scene/scene_nav_switch.h"
#include "views/scene/scene_tab_bar.h"
#include "views/scene/scene_tab_bar2.h"
#include "views/template/subview/scene_check_bar.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_cover_view.h"
#include "views/template/subview/template_grid_cell.h"
#include "views/template/subview/template_list_cell.h"
#include "views/template/subview/unit_text.h"

#include "app/app_test_env.h"
#include "app/utils/app_images.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_empty_page.h"
#include "design/bn_text_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace list_page_views_test {

class ListPageViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        useLocale(QStringLiteral("en_US"));
        EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    }
    void TearDown() override
    {
        useLocale(QStringLiteral("en_US"));
        EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    }
    static void useLocale(const QString &code)
    {
        EXPECT_TRUE(AppSettings::language.set(code));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    }
    static void hover(QWidget *widget, bool in)
    {
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
    }
    static QByteArray pngBytes() { return ::pngBytes(solidImage({40, 60}, Qt::red)); }
    static void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
};

// Each step of the table is an action on the field and the reports it must give.
TEST_F(ListPageViews, SearchInputReportsOnlySubmitsEmptyingEditsAndTheClearIcon)
{
    BNTextController controller;
    SceneFocusNode focus;
    QStringList reports;
    SceneNavInput input(&focus, &controller, [&reports](const QString &text) { reports << text; });
    input.resize(300, SceneNavInput::kHeight);
    input.show();
    QLineEdit *line = input.lineEdit();

    EXPECT_EQ(input.clearIcon(), nullptr) << "an empty field shows the empty column";
    QTest::keyClicks(line, QStringLiteral("abc"));
    EXPECT_TRUE(reports.isEmpty()) << "typing reports nothing";
    ASSERT_NE(input.clearIcon(), nullptr);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(reports, QStringList({"abc"}));

    tap(input.clearIcon());
    EXPECT_EQ(reports, QStringList({"abc", ""}));
    EXPECT_EQ(controller.text(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(input.clearIcon(), nullptr);

    reports.clear();
    QTest::keyClicks(line, QStringLiteral("ab"));
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_TRUE(reports.isEmpty());
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(reports, QStringList({""})) << "deleting the last character reports once";
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(reports, QStringList({"", ""})) << "Enter in the empty field reports again";

    reports.clear();
    QTest::keyClicks(line, QStringLiteral(" x "));
    QTest::keyClick(line, Qt::Key_Enter);
    EXPECT_EQ(reports, QStringList({" x "})) << "the text is not trimmed";
    controller.setText(QString());
    EXPECT_EQ(reports, QStringList({" x "})) << "the caller's own change is no edit";

    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(line, &in);
    EXPECT_TRUE(focus.hasFocus());
    EXPECT_TRUE(input.showsFocus());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(line, &out);
    EXPECT_FALSE(focus.hasFocus());
}

TEST_F(ListPageViews, NavBarHasItsButtonsWithOrWithoutClearAndTheSwitchReportsEitherSegment)
{
    BNTextController controller;
    SceneFocusNode focus;
    for (const bool showClear : {true, false}) {
        SCOPED_TRACE(showClear);
        QList<bool> switches;
        int clears = 0;
        int refreshes = 0;
        SceneNavBar bar({true, &focus, &controller, showClear, [&clears] { ++clears; }, [&refreshes] { ++refreshes; },
                         [&switches](bool grid) { switches << grid; }, {}});
        EXPECT_EQ(bar.clearButton() != nullptr, showClear);
        ASSERT_NE(bar.refreshButton(), nullptr);
        ASSERT_NE(bar.customerServiceButton(), nullptr);
        ASSERT_NE(bar.navSwitch(), nullptr);
        EXPECT_EQ(bar.height(), SceneNavBar::kHeight);
        tap(bar.navSwitch()->listSegment());
        tap(bar.navSwitch()->gridSegment());
        EXPECT_EQ(switches, QList<bool>({false, true})) << "the selected grid segment still reports";
        if (showClear) {
            tap(bar.clearButton());
            EXPECT_EQ(clears, 1);
        }
        bar.setGrid(false);
        EXPECT_FALSE(bar.navSwitch()->isGrid());
    }
    EXPECT_EQ(SceneNavSwitch::pictureName(true, true), QStringLiteral("nav_sort_grid_s.png"));
    EXPECT_EQ(SceneNavSwitch::pictureName(false, false), QStringLiteral("nav_sort_list_n.png"));
}

// What a list page's search controller offers its bar.
class ListPageSearch : public QObject {
public:
    bool isGrid = false;
    BNTextController textController;
    SceneFocusNode textFocusNode;
    QList<bool> switches;
    QStringList searches;
    void onSwitch(bool grid) { switches << grid; }
    void onSearch(const QString &text) { searches << text; }
};

TEST_F(ListPageViews, AListPageIsAWhiteColumnUnderItsBarWiredToItsSearch)
{
    auto *search = new ListPageSearch;
    SceneNavBarArgs args = SceneNavBar::searchArgs(search);
    EXPECT_FALSE(args.isGrid);
    EXPECT_EQ(args.textFocusNode, &search->textFocusNode);
    EXPECT_EQ(args.textController, &search->textController);
    EXPECT_FALSE(args.showClear);
    EXPECT_FALSE(args.onRefresh) << "the page brings its own refresh";
    args.onSwitch(true);
    args.onSearch(QStringLiteral("jar"));
    EXPECT_EQ(search->switches, QList<bool>{true});
    EXPECT_EQ(search->searches, QStringList{QStringLiteral("jar")});
    {
        QWidget page;
        auto *bar = new SceneNavBar(args);
        QVBoxLayout *column = SceneNavBar::listPage(&page, bar);
        ASSERT_EQ(page.layout(), column);
        EXPECT_EQ(column->itemAt(0)->widget(), bar);
        EXPECT_EQ(column->contentsMargins(), QMargins());
        EXPECT_EQ(column->spacing(), 0);
        EXPECT_TRUE(page.autoFillBackground());
        EXPECT_EQ(page.palette().color(QPalette::Window), QColor(Qt::white));
    }
    delete search;
    args.onSwitch(false); // a bar that outlives its page's search reaches nothing
    args.onSearch(QStringLiteral("gone"));
}

TEST_F(ListPageViews, EmptyPageTextAndPicture)
{
    SceneEmptyPage plain;
    EXPECT_EQ(plain.emptyPage()->textLabel()->text(), LocaleTextUtil::text(QStringLiteral("empty_classification")));
    EXPECT_EQ(plain.shownPicture(), mipmap(QStringLiteral("empty/empty_data.png")));
    SceneEmptyPage search({QStringLiteral("nothing"), true, 80, 60});
    EXPECT_EQ(search.emptyPage()->textLabel()->text(), QStringLiteral("nothing"));
    EXPECT_EQ(search.shownPicture(), mipmap(QStringLiteral("empty/empty_search.png")));
    EXPECT_FALSE(QImage(search.shownPicture()).isNull()) << "the empty-search picture is in the resources";
}

TEST_F(ListPageViews, ReselectedChipStaysSelectedAndReportsItsIndexAgain)
{
    QList<std::pair<QString, int>> chosen;
    std::unique_ptr<SceneTabBar2> bar(SceneTabBar2::make<QString>(
        {"a", "b", "c", "d"}, 2, [](const QString &item) { return item.toUpper(); },
        [&chosen](const QString &item, int index) { chosen.append({item, index}); }));
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(bar->chip(2)->text(), QStringLiteral("C"));
    tap(bar->chip(2));
    tap(bar->chip(2));
    EXPECT_EQ(bar->selectedIndex(), 2);
    tap(bar->chip(0));
    EXPECT_EQ(chosen, (QList<std::pair<QString, int>>{{"c", 2}, {"c", 2}, {"a", 0}}));
    EXPECT_EQ(bar->selectedIndex(), 0);

    SceneTabController controller;
    controller.setIndex(1);
    SceneTabBar tabs({"One", "Two", "Three"}, &controller);
    EXPECT_EQ(tabs.tab(1)->font().weight(), QFont::Bold);
    EXPECT_EQ(tabs.tab(0)->font().weight(), QFont::Normal);
    tap(tabs.tab(2));
    EXPECT_EQ(controller.index(), 2);
    EXPECT_EQ(tabs.tab(2)->font().weight(), QFont::Bold);
}

TEST_F(ListPageViews, GridColumnsFollowTheWidthAndTilesStay158Wide)
{
    const SliverGridDelegateWithFixedSize delegate(240);
    const struct {
        double width;
        int columns;
    } cases[] = {{0, 1}, {100, 1}, {325, 1}, {326, 2}, {493, 2}, {494, 3}, {662, 4}};
    for (const auto &c : cases) {
        const SliverGridRegularTileLayout layout = delegate.getLayout({c.width, false});
        EXPECT_EQ(layout.crossAxisCount, c.columns) << c.width;
        EXPECT_EQ(layout.childCrossAxisExtent, 158);
        EXPECT_EQ(layout.crossAxisStride, 168);
        EXPECT_EQ(layout.mainAxisStride, 250);
    }
    const SliverGridRegularTileLayout reversed = delegate.getLayout({500, true});
    EXPECT_TRUE(reversed.reverseCrossAxis);
    EXPECT_EQ(reversed.xOf(0, 500), 500 - 158) << "the first column stands at the right";

    // The scrolling grid places its tiles by the same rule and builds only those near the view.
    SliverCellView view;
    view.setGrid(delegate);
    view.setPadding(QMargins(20, 20, 20, 20));
    view.resize(600, 400);
    int built = 0;
    view.setItems(200, [&built](int, QWidget *existing) -> QWidget * {
        ++built;
        return existing ? existing : new QWidget;
    });
    view.show();
    QCoreApplication::processEvents();
    // The usable width is the viewport's, inside the padding.
    const int chrome = view.width() - view.viewport()->width();
    view.resize(326 + 40 + chrome, 400);
    EXPECT_EQ(view.currentLayout().crossAxisCount, 2);
    ASSERT_NE(view.cellAt(1), nullptr);
    EXPECT_EQ(view.cellAt(1)->geometry(), QRect(20 + 168, 20, 158, 240));
    EXPECT_LT(view.builtCount(), 20) << "cells far below are not built";
    EXPECT_EQ(view.cellAt(199), nullptr);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    ASSERT_NE(view.cellAt(199), nullptr);
    EXPECT_EQ(view.cellAt(199)->width(), 158);
    view.resize(325 + 40 + chrome, 400);
    EXPECT_EQ(view.currentLayout().crossAxisCount, 1);
    EXPECT_EQ(view.cellAt(199)->geometry(), QRect(20, 20 + 199 * 250, 158, 240));
}

TEST_F(ListPageViews, FileErrorShowsTheErrorPictureOverAnyCover)
{
    const TemplateCover covers[] = {std::monostate{}, pngBytes(), QStringLiteral("http://127.0.0.1:1/cover.png")};
    const QImage errorPicture(imageErrorPlaceholder);
    ASSERT_FALSE(errorPicture.isNull());
    for (const TemplateCover &cover : covers) {
        for (const bool grid : {true, false}) {
            TemplateCellArgs args;
            args.cover = cover;
            args.isFileError = true;
            std::unique_ptr<TemplateCell> cell(grid ? static_cast<TemplateCell *>(new TemplateGridCell(args))
                                                    : new TemplateListCell(args));
            EXPECT_EQ(cell->coverView()->kind(), TemplateCoverView::Kind::error) << cover.index();
            EXPECT_EQ(cell->coverView()->image(), errorPicture);
            EXPECT_EQ(cell->coverView()->networkImage(), nullptr) << "no download for a broken template";
        }
    }
    TemplateCellArgs bytes;
    bytes.cover = pngBytes();
    TemplateGridCell cell(bytes);
    cell.resize(158, 240);
    EXPECT_EQ(cell.coverView()->kind(), TemplateCoverView::Kind::bytes);
    EXPECT_TRUE(cell.coverView()->image().isNull()) << "nothing is decoded before the cell is painted";
    cell.grab();
    ASSERT_TRUE(waitUntil([&] { return !cell.coverView()->image().isNull(); }));
    // Decoded at the size of the box it fills (a tall picture in a square box: its height), with its
    // own proportions.
    const QImage shown = cell.coverView()->image();
    EXPECT_GT(shown.height(), 100);
    EXPECT_LE(shown.height(), cell.coverView()->height());
    EXPECT_NEAR(shown.width() * 60.0 / shown.height(), 40.0, 1.0);
    EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(Qt::red));
}

TEST_F(ListPageViews, CheckBoxShowsWhenCheckedOrWhileACheckableCellIsHovered)
{
    const struct {
        bool checkable;
        bool isCheck;
        bool hovered;
        bool shown;
    } cases[] = {{false, false, false, false}, {false, false, true, false}, {false, true, false, true},
                 {true, false, false, false},  {true, false, true, true},   {true, true, false, true}};
    for (const auto &c : cases) {
        for (const bool grid : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.checkable << c.isCheck << c.hovered << grid);
            TemplateCellArgs args;
            args.checkable = c.checkable;
            args.isCheck = c.isCheck;
            int checks = 0;
            args.onCheck = [&checks] { ++checks; };
            std::unique_ptr<TemplateCell> cell(grid ? static_cast<TemplateCell *>(new TemplateGridCell(args))
                                                    : new TemplateListCell(args));
            cell->resize(grid ? 158 : 600, grid ? 240 : 70);
            cell->show();
            if (c.hovered)
                hover(cell.get(), true);
            EXPECT_EQ(cell->checkButton() != nullptr, c.shown);
            if (cell->checkButton()) {
                tap(cell->checkButton());
                EXPECT_EQ(checks, 1);
            }
            // A rebuild with new parameters keeps the hover.
            cell->setArgs(args);
            EXPECT_EQ(cell->checkButton() != nullptr, c.shown);
            hover(cell.get(), false);
            EXPECT_EQ(cell->checkButton() != nullptr, c.isCheck);
        }
    }
}

TEST_F(ListPageViews, ButtonsReachTheirOwnCallbacksAndNotTheCellsTap)
{
    for (const bool grid : {true, false}) {
        SCOPED_TRACE(grid);
        QStringList calls;
        TemplateCellArgs args;
        args.title = QStringLiteral("Shelf label");
        args.showDefault = true;
        args.isDefault = true;
        args.showMore = true;
        args.onDefault = [&calls] { calls << "default"; };
        args.onTap = [&calls] { calls << "tap"; };
        QWidget *moreContext = nullptr;
        args.onMore = [&calls, &moreContext](QWidget *button) {
            calls << "more";
            moreContext = button;
        };
        std::unique_ptr<TemplateCell> cell(grid ? static_cast<TemplateCell *>(new TemplateGridCell(args))
                                                : new TemplateListCell(args));
        cell->resize(grid ? 158 : 700, grid ? 240 : 70);
        cell->show();
        ASSERT_NE(cell->defaultButton(), nullptr);
        EXPECT_EQ(cell->defaultButton()->currentFill(), QColor::fromRgba(0xFF3370FF)) << "a chosen default is filled blue";
        EXPECT_TRUE(cell->defaultButton()->currentIcon().has_value()) << "with the tick";
        tap(cell->defaultButton());
        tap(cell->moreButton());
        EXPECT_EQ(calls, QStringList({"default", "more"}));
        EXPECT_EQ(moreContext, cell->moreButton());
        tap(cell->tapArea());
        EXPECT_EQ(calls, QStringList({"default", "more", "tap"}));
    }
    TemplateCellArgs plain;
    plain.showDefault = true;
    TemplateGridCell cell(plain);
    EXPECT_EQ(cell.defaultButton()->currentFill(), QColor(Qt::white));
    EXPECT_FALSE(cell.defaultButton()->currentIcon().has_value());
}

TEST_F(ListPageViews, CheckBarStatesAndTheCountLineBreaksOnlyInRussian)
{
    const struct {
        bool all;
        int count;
        const char *picture;
        bool hoverPicture;
        bool deleteButton;
    } cases[] = {{false, 0, "check_square_n.png", true, false},
                 {false, 3, "check_square_some.png", false, true},
                 {true, 5, "check_square_s.png", false, true}};
    for (const auto &c : cases) {
        int deletes = 0;
        int alls = 0;
        SceneCheckBar bar(c.all, c.count, [&alls] { ++alls; }, [&deletes] { ++deletes; });
        EXPECT_EQ(SceneCheckBar::boxPicture(c.all, c.count), QLatin1String(c.picture));
        EXPECT_EQ(bar.checkAllBox()->options().hoverIcon.has_value(), c.hoverPicture) << c.count;
        EXPECT_EQ(bar.deleteButton() != nullptr, c.deleteButton);
        bar.show();
        tap(bar.checkAllBox());
        EXPECT_EQ(alls, 1);
        if (bar.deleteButton()) {
            tap(bar.deleteButton());
            EXPECT_EQ(deletes, 1);
        }
    }
    // One line, as each language writes the count.
    const std::pair<const char *, const char *> counts[] = {
        {"en_US", "Selected: 4 item(s)"}, {"ru_RU", "Выбрано: 4 шт."}, {"de_DE", "Ausgewählt: 4 Element(e)"},
        {"ja_JP", "選択済み：4件"}};
    for (const auto &[code, text] : counts) {
        useLocale(QLatin1String(code));
        EXPECT_EQ(SceneCheckBar::countText(4), QString::fromUtf8(text)) << code;
    }
}

TEST_F(ListPageViews, UnitTextFollowsTheDisplayUnit)
{
    EXPECT_EQ(UnitText(40, 30).text(), QStringLiteral("40*30mm"));
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    EXPECT_EQ(UnitText(40, 30).text(), QStringLiteral("1.57*1.18inch"));
}

} // namespace list_page_views_test
