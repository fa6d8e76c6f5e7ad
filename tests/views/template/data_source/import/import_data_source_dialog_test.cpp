// The import dialog's screen: its size from the window, and what each mode shows and enables.
#include "import_data_source_fixture.h"

#include "app/utils/cache/settings.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_button.h"
#include "design/bn_checkbox.h"
#include "views/template/data_source/import/component/data_source_bar.h"
#include "views/template/data_source/import/component/left_relation_view.h"
#include "views/template/data_source/import/component/serach_bar.h"

#include <QLabel>
#include <QLineEdit>

using ImportDataSourceScreen = ImportDataSourceFixture;

// Checks the size rule by itself first, then that an open dialog follows its host window when that
// window is resized.
TEST_F(ImportDataSourceScreen, SizeFollowsTheWindowHeight)
{
    // The expected sizes fit a height of the window less 120, held to at least 650, and a width
    // 1.4 times the height. For 770 that is 770 - 120 = 650, where the lower limit is just met;
    // for 1080 it is 960, and 960 x 1.4 = 1344.
    EXPECT_EQ(ImportDataSourceDialog::sizeFor(700), QSize(910, 650));
    EXPECT_EQ(ImportDataSourceDialog::sizeFor(770), QSize(910, 650));
    EXPECT_EQ(ImportDataSourceDialog::sizeFor(1080), QSize(1344, 960));

    host->resize(1400, 700);
    settle();
    ImportDataSourceDialog &dialog = openDialog(csv("A\n1\n"), ImportDataRelationMode::variable, label(100));
    EXPECT_EQ(dialog.size(), QSize(910, 650));
    host->resize(1600, 1080);
    settle();
    EXPECT_EQ(dialog.size(), QSize(1344, 960));
}

// The sheet has two goods in three columns, so the count speaks of 2 rows while the left view
// lists 3 entries, one per column.
TEST_F(ImportDataSourceScreen, TransformModeShowsConversionsAndTheTitleOption)
{
    host->resize(1400, 800);
    ImportDataSourceDialog &dialog =
        openDialog(csv("Name,Code,Price\nTea,T1,3\nRice,R2,4\n"), ImportDataRelationMode::transform, label(100));
    DataSourceSearchBar *bar = dialog.searchBar();
    EXPECT_TRUE(bar->titleOption()->isVisibleTo(bar));
    EXPECT_EQ(bar->countLabel()->text(), QStringLiteral("Selected: 2 row(s)"));
    const auto &rows = dialog.leftView()->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).menuButton->options().text, en("last_data_import_text"));
    EXPECT_TRUE(rows.at(0).bindingMark);
    EXPECT_EQ(dialog.leftView()->headCheckbox()->value(), std::optional(true));

    // Typing filters at every keystroke; the count follows.
    bar->searchField()->setText(QStringLiteral("Ri"));
    // "Ri" is found in "Rice" but in no cell of the "Tea" row. "Price" is a title, not a row, so
    // it adds nothing to the count.
    settle();
    EXPECT_EQ(state().tableController.rowCount(), 1);
    EXPECT_EQ(bar->countLabel()->text(), QStringLiteral("Selected: 1 row(s)"));
    bar->searchField()->clear();

    // One of three columns left: the heading box is mixed and its press selects all again.
    click(dialog.leftView()->rows().at(1).checkbox);
    click(dialog.leftView()->rows().at(2).checkbox);
    // The heading box has three states: true with all columns ticked, as before these clicks, and
    // no value at all when just some are.
    EXPECT_EQ(dialog.leftView()->headCheckbox()->value(), std::nullopt);
    EXPECT_FALSE(dialog.leftView()->rows().at(1).menuButton);
    EXPECT_FALSE(dialog.leftView()->rows().at(1).bindingMark);
    // The preview follows the ticks: the two columns switched off lose their nodes, and pressing
    // the mixed box brings all three back.
    EXPECT_EQ(preview().nodes.size(), 1);
    click(dialog.leftView()->headCheckbox());
    EXPECT_EQ(state().tableController.selectedColumnCount(), 3);
    EXPECT_EQ(preview().nodes.size(), 3);
}

// No stored binding is given, so both columns start unbound and the menu offers both variables of
// the label.
TEST_F(ImportDataSourceScreen, VariableModeOffersOnlyUnboundVariables)
{
    host->resize(1400, 800);
    ImportDataSourceDialog &dialog = openDialog(csv("Name,Code\nTea,T1\n"), ImportDataRelationMode::variable,
                                                label(100, {QStringLiteral("name"), QStringLiteral("code")}));
    EXPECT_FALSE(dialog.searchBar()->titleOption()->isVisibleTo(dialog.searchBar()));
    EXPECT_EQ(dialog.leftView()->rows().at(0).menuButton->options().text, en("last_data_import_variables_hint"));
    // Asks the controller for the menu a column would show now, so the same helper can be used
    // again after each change of binding.
    const auto names = [&](int column) {
        QStringList shown;
        for (const auto &row : logic().getBindModeFlyoutItems(dialog.leftView()->rows().at(column).menuTarget, column))
            shown << std::dynamic_pointer_cast<FluentMenuFlyoutItem>(row)->text;
        return shown;
    };
    EXPECT_EQ(names(0), QStringList({"name", "code"}));
    // Binding "name" to column 0 takes it off the menu of column 1, which keeps a variable from
    // being offered to two columns.
    logic().setBindHeadVariable(QStringLiteral("name"), 0);
    EXPECT_EQ(names(1), QStringList({"code"}));
    EXPECT_TRUE(dialog.leftView()->rows().at(0).clearButton);
    logic().setBindHeadVariable(QStringLiteral("code"), 1);
    // With both variables bound nothing is left to offer, and the menu holds the single entry for
    // adding variables.
    EXPECT_EQ(names(0), QStringList({en("last_data_import_add_variables")}));
    click(dialog.leftView()->rows().at(0).clearButton);
    EXPECT_FALSE(state().tableController.headDataList().at(0).isBindVariable());
    // Clearing gives the node the value it was loaded with, not an empty one.
    EXPECT_EQ(valueOf("n0"), QStringLiteral("was name"));
}

// In the smallest window (1250 x 700) the bar over a sheet of many rows keeps each of its words whole and
// apart in every language, however long the count of selected rows has grown.
TEST_F(ImportDataSourceScreen, TheBarOverManyRowsReadsWholeInTheSmallestWindowInEveryLanguage)
{
    QByteArray content("Name,Code,Price\n");
    // A hundred thousand rows bring the count to six digits, which makes its label wide.
    for (int row = 0; row < 100000; ++row)
        content += "Tea,T1,3\n";
    host->resize(1250, 700);
    settle();
    for (const char *code : {"en_US", "de_DE", "ru_RU", "ja_JP"}) {
        SCOPED_TRACE(code);
        // The order matters: the language is chosen first, then the locale and the texts are
        // loaded, and the dialog is opened last so that its labels are built from those texts.
        EXPECT_TRUE(AppSettings::language.set(QString::fromLatin1(code)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        ImportDataSourceDialog &dialog = openDialog(csv(content), ImportDataRelationMode::transform, label(100));
        DataSourceSearchBar *bar = dialog.searchBar();
        ASSERT_TRUE(bar->countLabel()->text().contains(QStringLiteral("100000")));
        // The header row's box is drawn whole: an unticked box shows only its edge.
        EXPECT_TRUE(bar->titleBox()->isVisibleTo(bar));
        EXPECT_GE(bar->titleBox()->width(), BNCheckbox::kEdgeSize);
        EXPECT_GE(bar->titleBox()->height(), BNCheckbox::kEdgeSize);
        // The places of the labels seen so far, in the bar's coordinates. A new label is compared
        // with these before it joins them, so a pair is tested once.
        QList<QRect> taken;
        QStringList cut;
        QStringList overlapping;
        for (const QLabel *shown : bar->findChildren<QLabel *>()) {
            if (!shown->isVisibleTo(bar) || shown->text().isEmpty())
                continue;
            // A label narrower than its size hint has no room for its whole text.
            if (shown->width() < shown->sizeHint().width())
                cut << shown->text();
            // Labels may sit inside nested widgets, so their corners are mapped to the bar before
            // rectangles are compared.
            const QRect place(shown->mapTo(bar, QPoint()), shown->size());
            for (const QRect &other : taken)
                if (place.intersects(other))
                    overlapping << shown->text();
            taken << place;
        }
        // The field is not a label, so the loop above does not meet it and it is compared with the
        // collected places here.
        const QRect field(bar->searchField()->mapTo(bar, QPoint()), bar->searchField()->size());
        for (const QRect &words : taken)
            if (words.intersects(field))
                overlapping << QStringLiteral("the search field");
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(overlapping.isEmpty()) << overlapping.join(QStringLiteral(" | ")).toStdString();
        // Only where the words need it does the field give way.
        if (QLatin1String(code) == QLatin1String("en_US")) {
            EXPECT_EQ(bar->searchField()->width(), DataSourceSearchBar::kFieldWidth);
        }
        close();
    }
    // The language and its texts are not part of the dialog, so closing it does not undo them;
    // without these calls the last language of the loop would stay in force.
    EXPECT_TRUE(AppSettings::language.set(QString()));
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
}
