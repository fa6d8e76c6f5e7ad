/*
 * Exercises the font family and font size dropdowns in real windows with a fake host behind the
 * controller. The host supplies the font list and the row previews, and keeps each download's
 * progress callback so that a test can play start, fail and done by hand. A temporary folder
 * stands for the font folder: a font that is not a system font counts as missing until its file is
 * there. Clicks go through the opened menu or straight to clickFont, and the chosen families are
 * collected in a list.
 */
#include "design/bn_style.h"
#include "design/design_translation.h"
#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/elided_label.h"
#include "fluent_controls/fluent_flyout_list_title.h"
#include "fluent_controls/fluent_menu_flyout.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace font_dropdown_test {

using Mark = label_font_family_detail::FontEntryPart::Mark;
using Part = label_font_family_detail::FontEntryPart;

// The host's side: a font list it can swap, previews that say which font and whether it is current,
// and downloads held until the test reports their progress.
class FakeFontHost : public MivoraHost {
public:
    // The calls are counted so that a test can see the list being asked for again after a
    // download.
    LabelTextFontGroupList builderFontGroupList() override
    {
        ++listCalls;
        return list;
    }
    MvViewBuilder builderFontMenuFlyoutImage(MivoraController &, const LabelTextFontItemPtr &font,
                                             bool isCurrent) override
    {
        // The text is fixed now and captured by value, because the label is made only when the
        // builder is run with a parent.
        return [text = font->name + (isCurrent ? QStringLiteral(" (current)") : QString())](QWidget *parent) {
            return new QLabel(text, parent);
        };
    }
    // Nothing is fetched and nothing is reported here. The callback is kept, even beyond the life
    // of the dropdown that passed it in.
    void downloadFont(const LabelTextFontItemPtr &font, std::function<void(LabelDownLoadState)> progress) override
    {
        downloads.append({font, std::move(progress)});
    }

    // Shared with the dropdown, which tells a new list by its pointer and not by its contents.
    LabelTextFontGroupList list;
    int listCalls = 0;
    QList<std::pair<LabelTextFontItemPtr, std::function<void(LabelDownLoadState)>>> downloads;
};

// The file name is the family plus ".ttf", the same name putOnDisk writes, so the two must change
// together.
LabelTextFontItemPtr font(const QString &family, const QString &name, bool system = false)
{
    return std::make_shared<LabelTextFontListItem>(family, name, family + QStringLiteral(".ttf"), std::nullopt,
                                                   std::nullopt, system);
}

// A window with one family dropdown and all it depends on. The members are destroyed in reverse
// order: the window goes first and takes the dropdown with it, then the controller that the
// dropdown's options point to, and last the folder.
struct FontWindow {
    explicit FontWindow(std::shared_ptr<MivoraHost> host, std::optional<LvFontFamily> current = {})
    {
        MivoraControllerArgs args;
        // The folder starts empty, so every font without the system flag is missing at first.
        args.fontFolder = folder.path();
        controller = std::make_unique<MivoraController>(args);
        // The host is in place before the dropdown is made, so its first entries come from this
        // host. A null host leaves the default behaviour.
        controller->config = std::make_shared<MivoraConfig>(std::move(host));
        window.resize(600, 700);
        LabelFontFamilyDropdownOptions options;
        options.controller = controller.get();
        options.fontFamily = std::move(current);
        options.menuConstraints = BoxConstraints{0, BoxConstraints::unbounded, 0, 250};
        // Records the family, not the shown name; the two differ for "Hei again", whose family is
        // "Hei".
        options.onChanged = [this](const LabelTextFontItemPtr &f) { chosen.append(f->fontFamily); };
        dropdown = new LabelFontFamilyDropdown(options, &window);
        dropdown->setGeometry(20, 20, 220, 32);
        window.show();
        QApplication::processEvents();
    }
    FluentDropDownButton *button() const { return dropdown->dropdown()->button(); }
    // Returns null when there is nothing to list, because no menu is made then.
    FluentMenuFlyout *open() const
    {
        button()->open();
        return button()->menu();
    }
    // The menu row of a font by its shown name.
    FluentFlyoutListTitle *row(const QString &text) const
    {
        FluentMenuFlyout *menu = button()->menu();
        // Without a menu the loop does not run and the result is null. Row views of another type
        // are passed over by the cast.
        for (int i = 0; menu && i < menu->rowCount(); ++i) {
            auto *view = qobject_cast<FluentFlyoutListTitle *>(menu->rowView(i));
            if (view && view->text() == text)
                return view;
        }
        return nullptr;
    }
    // A row can hold several parts, so the first one with a mark decides. The menu must be open
    // and must hold the row, since the result of row() is used unchecked.
    Mark mark(const QString &text) const
    {
        for (Part *part : row(text)->findChildren<Part *>()) {
            if (part->mark() != Mark::none)
                return part->mark();
        }
        return Mark::none;
    }
    // Finds the label that the fake host built for the row, with the same precondition as mark().
    QString preview(const QString &text) const { return row(text)->findChild<QLabel *>()->text(); }
    // An empty file is enough for the font to count as present. The function returns void because
    // ASSERT_TRUE can only be used in such a function.
    void putOnDisk(const QString &family) const
    {
        QFile file(folder.filePath(family + QStringLiteral(".ttf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir folder;
    std::unique_ptr<MivoraController> controller;
    QWidget window;
    LabelFontFamilyDropdown *dropdown = nullptr;
    QStringList chosen;
};

} // namespace font_dropdown_test

using namespace font_dropdown_test;

TEST(LabelFontFamilyDropdown, DefaultDelegateGivesAnEmptyMenuAndNeverDownloads)
{
    FontWindow w(nullptr);
    EXPECT_TRUE(w.dropdown->entries().isEmpty());
    EXPECT_EQ(w.dropdown->dropdown()->titleLabel()->text(), "System default font");
    // Opening has no effect without entries: there is neither a menu nor an open state.
    EXPECT_EQ(w.open(), nullptr);
    EXPECT_FALSE(w.button()->isOpen());
    // Clicked directly, since there is no row to click. The font is missing and there is no host
    // to fetch it, so it is neither chosen nor listed as downloading.
    w.dropdown->clickFont(font("Missing", "Missing"));
    EXPECT_TRUE(w.chosen.isEmpty());
    EXPECT_TRUE(w.dropdown->downloading().isEmpty());
}

TEST(LabelFontFamilyDropdown, GroupsTitledByTranslationAndCurrentFontMarkedByFamily)
{
    // Knows two keys only. For the rest it returns nullopt, and the title then shows the key
    // itself, as "language_en_US" does below.
    DesignTranslation::install([](const QString &key) -> std::optional<QString> {
        if (key == "language_zh_CN")
            return QStringLiteral("Chinese");
        if (key == "group_handwriting")
            return QStringLiteral("Handwriting");
        return std::nullopt;
    });
    auto host = std::make_shared<FakeFontHost>();
    // The first two groups have no title key and are titled by "language_" plus their code; the
    // third brings its own key. The family Hei stands in two groups under different names.
    host->list = std::make_shared<QList<LabelTextFontGroup>>(QList<LabelTextFontGroup>{
        {"zh_CN", std::nullopt, {font("Song", "Song"), font("Hei", "Hei")}},
        {"en_US", std::nullopt, {font("Hei", "Hei again"), font("Serif", "Serif", true)}},
        {"hw", QStringLiteral("group_handwriting"), {font("Brush", "Brush")}},
    });
    FontWindow w(host, LvFontFamily("Hei", "Hei Regular"));
    // The entries already hold their translated titles, so the translation can be removed here,
    // before it could reach other tests.
    DesignTranslation::install(nullptr);

    // The closed box shows the name that came with the current font, not the name in the list.
    EXPECT_EQ(w.dropdown->dropdown()->titleLabel()->text(), "Hei Regular");
    QStringList texts;
    for (const auto &row : w.dropdown->entries()) {
        auto item = std::static_pointer_cast<FluentMenuFlyoutItem>(row);
        // A row without an action is a group title and cannot be chosen.
        texts.append(item->text + (item->onPressed ? "" : " [title]"));
    }
    EXPECT_EQ(texts, (QStringList{"Chinese [title]", "Song", "Hei", "language_en_US [title]", "Hei again", "Serif",
                                  "Handwriting [title]", "Brush"}));
    auto title = std::static_pointer_cast<FluentMenuFlyoutItem>(w.dropdown->entries().front());
    EXPECT_EQ(title->textColor, QColor::fromRgba(0xFFA8A8A8));
    EXPECT_EQ(title->textPixelSize, 12);

    ASSERT_NE(w.open(), nullptr);
    EXPECT_EQ(w.row("Song")->height(), 32);
    EXPECT_EQ(w.preview("Song"), "Song");
    EXPECT_EQ(w.preview("Hei"), "Hei (current)");
    // Both entries of the current family carry the mark.
    EXPECT_EQ(w.mark("Hei"), Mark::current);
    EXPECT_EQ(w.mark("Hei again"), Mark::current);
    EXPECT_EQ(w.mark("Song"), Mark::none);

    // The same list object again leaves the entries alone; a new one rebuilds them.
    const FluentMenuRows before = w.dropdown->entries();
    w.dropdown->setOptions(w.dropdown->options());
    EXPECT_EQ(w.dropdown->entries().front(), before.front());
    // Copies the groups into a new list object. The contents are equal, so only the changed
    // pointer can cause the rebuild.
    host->list = std::make_shared<QList<LabelTextFontGroup>>(*host->list);
    w.dropdown->setOptions(w.dropdown->options());
    EXPECT_NE(w.dropdown->entries().front(), before.front());
}

TEST(LabelFontFamilyDropdown, MissingFontDownloadsThroughStartFailDoneAndIsChosenOnlyWhenPresent)
{
    auto host = std::make_shared<FakeFontHost>();
    const LabelTextFontItemPtr brush = font("Brush", "Brush");
    host->list = std::make_shared<QList<LabelTextFontGroup>>(QList<LabelTextFontGroup>{{"zh_CN", {}, {brush}}});
    FontWindow w(host);
    ASSERT_NE(w.open(), nullptr);

    // A click on the missing font fetches it instead of choosing it; the menu stays open.
    QTest::mouseClick(w.row("Brush"), Qt::LeftButton);
    ASSERT_EQ(host->downloads.size(), 1);
    // The host receives the very item from its list, not a copy.
    EXPECT_EQ(host->downloads[0].first, brush);
    EXPECT_TRUE(w.button()->isOpen());
    host->downloads[0].second(LabelDownLoadState::start);
    EXPECT_EQ(w.mark("Brush"), Mark::downloading);
    EXPECT_TRUE(w.dropdown->isDownloading(*brush));

    // While it downloads further clicks start nothing.
    QTest::mouseClick(w.row("Brush"), Qt::LeftButton);
    EXPECT_EQ(host->downloads.size(), 1);

    // A failure takes the spinner away and leaves the font missing; the next click tries again.
    host->downloads[0].second(LabelDownLoadState::fail);
    EXPECT_EQ(w.mark("Brush"), Mark::none);
    EXPECT_TRUE(w.dropdown->downloading().isEmpty());
    EXPECT_TRUE(w.chosen.isEmpty());
    QTest::mouseClick(w.row("Brush"), Qt::LeftButton);
    ASSERT_EQ(host->downloads.size(), 2);

    // Done: the groups are asked for again and the open menu redraws the entry; nothing is chosen yet.
    host->downloads[1].second(LabelDownLoadState::start);
    // The file has to be there before the last click, which chooses a font only when it is present
    // and would otherwise fetch it again.
    w.putOnDisk("Brush");
    // Earlier steps have already raised the counter, so the check is on the difference: done asks
    // for the list exactly once.
    const int listCalls = host->listCalls;
    host->downloads[1].second(LabelDownLoadState::done);
    EXPECT_EQ(host->listCalls, listCalls + 1);
    EXPECT_EQ(w.mark("Brush"), Mark::none);
    EXPECT_TRUE(w.button()->isOpen());
    EXPECT_TRUE(w.chosen.isEmpty());

    // Now present: a click chooses it and closes the menu.
    QTest::mouseClick(w.row("Brush"), Qt::LeftButton);
    EXPECT_EQ(w.chosen, QStringList{"Brush"});
    EXPECT_FALSE(w.button()->isOpen());
    EXPECT_EQ(host->downloads.size(), 2);
}

TEST(LabelFontFamilyDropdown, SystemFontIsChosenAtOnceAndLateProgressIsIgnored)
{
    auto host = std::make_shared<FakeFontHost>();
    const LabelTextFontItemPtr serif = font("Serif", "Serif", true), brush = font("Brush", "Brush");
    host->list = std::make_shared<QList<LabelTextFontGroup>>(QList<LabelTextFontGroup>{{"en_US", {}, {serif, brush}}});
    // Held by pointer so that the window can be destroyed in the middle of the test.
    auto w = std::make_unique<FontWindow>(host);
    // The folder has no file for this font; the system flag alone makes it available.
    w->dropdown->clickFont(serif);
    EXPECT_EQ(w->chosen, QStringList{"Serif"});
    EXPECT_TRUE(host->downloads.isEmpty());

    w->dropdown->clickFont(brush);
    ASSERT_EQ(host->downloads.size(), 1);
    // The dropdown is gone while its download is still pending. The host keeps the callback, and
    // both reports below must return without touching the destroyed widget.
    w.reset();
    host->downloads[0].second(LabelDownLoadState::start);
    host->downloads[0].second(LabelDownLoadState::done);
}

TEST(LabelFontSizeDropdown, ListsWholeSizesAndKeepsTheRange)
{
    QWidget window;
    window.resize(400, 600);
    QStringList log;
    LabelFontSizeDropdownOptions options;
    options.value = 12.0;
    // An empty value would be logged as -1, which no size in the list can be confused with.
    options.onChanged = [&log](FluentNumberBox::Value v) { log.append(QString::number(v.value_or(-1))); };
    auto *size = new LabelFontSizeDropdown(options, &window);
    size->setGeometry(20, 20, 100, 32);
    auto *other = new QLineEdit(&window);
    other->setGeometry(20, 500, 100, 30);
    window.show();
    // Focus moves between fields only in the active window, and the range check below depends on
    // the field losing focus.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    const FluentMenuRows rows = size->presetRows();
    // The sizes run from 3 to 72, which makes 72 - 3 + 1 = 70 rows. A size stands at its value
    // minus 3: 12 at index 9 and 24 at index 21.
    ASSERT_EQ(rows.size(), 70);
    EXPECT_EQ(std::static_pointer_cast<FluentMenuFlyoutItem>(rows.front())->text, "3");
    EXPECT_EQ(std::static_pointer_cast<FluentMenuFlyoutItem>(rows.back())->text, "72");
    EXPECT_TRUE(std::static_pointer_cast<FluentMenuFlyoutItem>(rows[12 - 3])->selected);
    EXPECT_EQ(size->options().menuConstraints->maxHeight, 350);

    // Choosing 24 from the list reports it.
    QTest::mouseClick(size->arrowButton(), Qt::LeftButton);
    // The menu is not a child found by name here but the content of the overlay that the click has
    // just opened.
    auto *menu = qobject_cast<FluentMenuFlyout *>(size->target()->controller()->overlay()->content());
    QTest::mouseClick(menu->rowView(24 - 3), Qt::LeftButton);
    EXPECT_EQ(log, QStringList{"24"});

    QLineEdit *edit = size->box()->lineEdit();
    // Typed sizes are held between 3 and 300, so the field accepts far more than the list's 72. 2
    // becomes 3.0 and 500 becomes 300.0.
    for (const auto &[typed, shown] : {std::pair{"2", "3.0"}, std::pair{"500", "300.0"}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        // Leaving the field is what applies the typed text; no Enter is sent.
        other->setFocus();
        EXPECT_EQ(size->box()->text(), QString::fromLatin1(shown)) << typed;
    }
}

TEST(LabelFontFamilyDropdown, FamilyBoxIsAsHighAsTheSizeBoxBesideItAndItsScrollBarIsTheKits)
{
    MivoraController controller;
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    LabelFontFamilyDropdownOptions family;
    family.controller = &controller;
    family.contentPadding = QMargins(6, 0, 6, 0);
    auto *familyBox = new LabelFontFamilyDropdown(family);
    // The stretch gives this box the width that the 90 pixel size box leaves over.
    layout->addWidget(familyBox, 1);
    LabelFontSizeDropdownOptions size;
    size.value = 12.0;
    size.width = 90;
    auto *sizeBox = new LabelFontSizeDropdown(size);
    layout->addWidget(sizeBox);
    // The row is higher than the 32 pixels expected of both boxes, so a box that stretched with
    // the row would be noticed.
    row.resize(320, 48);
    row.show();
    QApplication::processEvents();

    // The button is nested in its dropdown and has to be mapped to the row; the size box is a
    // direct child, so its geometry is already in the row's coordinates.
    const QRect button(familyBox->dropdown()->button()->mapTo(&row, QPoint(0, 0)),
                       familyBox->dropdown()->button()->size());
    const QRect sizeRect = sizeBox->geometry();
    EXPECT_EQ(button.height(), 32);
    EXPECT_EQ(button.top(), sizeRect.top());
    EXPECT_EQ(button.height(), sizeRect.height());
    const QRect title(familyBox->dropdown()->titleLabel()->mapTo(familyBox->dropdown()->button(), QPoint(0, 0)),
                      familyBox->dropdown()->titleLabel()->size());
    EXPECT_TRUE(familyBox->dropdown()->button()->rect().contains(title));

    // The open size list scrolls with the kit's slim bar, as the data table does.
    FluentMenuFlyoutOptions menu;
    menu.constraints = BoxConstraints{90, 90, 0, 350};
    FluentMenuFlyout list(sizeBox->presetRows(), menu);
    // Seventy rows do not fit into 350 pixels, so the scroll bar has to appear.
    list.resize(90, 350);
    list.show();
    QApplication::processEvents();
    const auto *scroll = list.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    const QScrollBar *bar = scroll->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), BNScrollBars::kThickness);
}
