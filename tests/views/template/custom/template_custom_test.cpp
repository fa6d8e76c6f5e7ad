// The label setup dialog: the number cells' rules, the controller's fields, presets and record, the
// default-title counter, the preview's label sizes, and the page opened through the dialog registry.
#include "views/dialog/dialog_fixture.h"

#include "app/utils/app_overlay.h"
#include "app/utils/app_services.h"
#include "support/screen_context.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/time_util.h"
#include "design/bn_button.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/custom/template_custom_cells.h"
#include "views/template/custom/template_custom_input.h"
#include "views/template/custom/template_custom_left_bar.h"
#include "views/template/custom/template_custom_page.h"
#include "views/template/custom/template_custom_right_bar.h"
#include "views/template/custom/template_custom_util.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using Kind = TemplateCustomInputState::Kind;

qint64 dayMs(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

TemplateBean preset(const char *id, double width, double height, qint64 type = 0)
{
    TemplateBean bean;
    bean.id = QString::fromLatin1(id);
    bean.width = width;
    bean.height = height;
    bean.type = type;
    bean.column_count = 1;
    bean.column_gap = 2;
    return bean;
}

} // namespace

class TemplateCustomFixture : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        for (const char *key : {"KEY_TEMPLATE", "KEY_TEMPLATE_CUSTOM", "KEY_TEMPLATE_NAME",
                                "KEY_NEW_TEMPLATE_NAME"})
            EXPECT_TRUE(CacheHelper::remove(QString::fromLatin1(key)));
        EXPECT_TRUE(CacheHelper::removeDocument(QString::fromLatin1("KEY_TEMPLATE_CUSTOM")));
        EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
        savedShapes = Catalogues::instance().template_shapes.get();
        savedLoaded = Catalogues::instance().loaded.shapes;
        Catalogues::instance().loaded.shapes = true;
        TemplateBean wide = preset("r1", 50, 30);
        wide.background_color = "FF00FF00";
        Catalogues::instance().template_shapes.set({ShapeBean{"RECTANGLE", {wide, preset("r2", 40, 30)}},
                                    ShapeBean{"CIRCLE", {preset("c1", 30, 30, 1)}}});
        AppOverlay::setToastSink([this](const QString &text) { toastTexts << text; });
        setDay(dayMs(2026, 3, 5));
        anchor = new QWidget(host.get());
        anchor->setGeometry(10, 10, 100, 30);
        anchor->show();
    }
    void TearDown() override
    {
        AppOverlay::setToastSink({});
        Catalogues::instance().template_shapes.set(savedShapes);
        Catalogues::instance().loaded.shapes = savedLoaded;
        clock.reset();
        EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
        DialogFixture::TearDown();
    }

    void setDay(qint64 ms)
    {
        clock.reset();
        clock = std::make_unique<TimeUtil::ClockOverride>(TimeUtil::fixedClock(ms, QTimeZone::utc()));
    }

    // A dialog controller as the page makes it, without the page.
    std::unique_ptr<TemplateCustomUtil> opened(const std::optional<TemplateBean> &record = {})
    {
        auto util = std::make_unique<TemplateCustomUtil>(Catalogues::instance(), ScreenSettings::application());
        util->loadConfig(record);
        return util;
    }

    void pick(int index)
    {
        settle();
        BNDialogHelper::dismissSinglePickerDialog(index);
        settle();
    }

    QList<TemplateBean> customList() { return CacheUtil::readCustomTemplate(); }

    std::unique_ptr<TimeUtil::ClockOverride> clock;
    QList<ShapeBean> savedShapes;
    bool savedLoaded = false;
    QStringList toastTexts;
    QWidget *anchor = nullptr;
};

// --- number cells ---

TEST(TemplateCustomInputCells, BoundsArrowsAndCorrectionAsOneTable)
{
    struct Case {
        const char *name;
        Kind kind;
        double min, max;
        const char *text;
        const char *action; // "up", "down" or "leave"
        const char *after;
        int changes; // how often the caller heard of a change
    };
    const Case cases[] = {
        {"at the maximum the up arrow does nothing", Kind::whole, 1, 10, "10", "up", "10", 0},
        {"below the maximum it steps and tells", Kind::whole, 1, 10, "9", "up", "10", 1},
        {"an empty text cannot go down", Kind::whole, 1, 10, "", "down", "", 0},
        {"an empty text goes up to the minimum", Kind::whole, 1, 10, "", "up", "1", 1},
        {"an empty text is left as the minimum", Kind::whole, 1, 10, "", "leave", "1", 1},
        {"too small is left as the minimum", Kind::whole, 10, 999, "5", "leave", "10", 1},
        {"a leading zero stays as typed", Kind::whole, 10, 999, "099", "leave", "099", 1},
        {"a fraction within bounds stays", Kind::whole, 0, 10, "2.5", "leave", "2.5", 1},
        {"a fraction steps up to the next whole number", Kind::whole, 0, 10, "2.5", "up", "3", 1},
        {"a fraction steps down to the whole number below", Kind::whole, 0, 10, "2.5", "down", "2", 1},
        {"stepping down to 0 does not tell", Kind::whole, 0, 10, "1", "down", "0", 0},
        {"leaving at 0 tells", Kind::whole, 0, 10, "0", "leave", "0", 1},
        {"a decimal steps down by a hundredth", Kind::decimal, 0.39, 39.33, "0.40", "down", "0.39", 1},
        {"a decimal at the minimum stays", Kind::decimal, 0.39, 39.33, "0.39", "down", "0.39", 0},
        {"a decimal above the maximum is left as it", Kind::decimal, 0.39, 39.33, "50", "leave", "39.33", 1},
        {"an empty decimal is left as the minimum", Kind::decimal, 0.39, 39.33, "", "leave", "0.39", 1},
        {"two points read as 0 and go up to the minimum", Kind::decimal, 0.39, 39.33, "1.2.3", "up", "0.39", 1},
        {"two points read as 0 and cannot go down", Kind::decimal, 0.39, 39.33, "1.2.3", "down", "1.2.3", 0},
        {"a third decimal never steps past the maximum", Kind::decimal, 0.39, 39.33, "39.325", "up", "39.33", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BNTextController text(QString::fromLatin1(c.text));
        int changes = 0;
        TemplateCustomInputState state(c.kind, c.min, c.max, &text, [&changes] { ++changes; });
        if (QByteArray(c.action) == "up")
            state.add();
        else if (QByteArray(c.action) == "down")
            state.minus();
        else
            state.focusNodeChange(false);
        EXPECT_EQ(text.text(), QString::fromLatin1(c.after));
        EXPECT_EQ(changes, c.changes);
    }
}

TEST(TemplateCustomInputCells, FieldsFilterAndLimitWhatIsTyped)
{
    BNTextController whole, decimal;
    TemplateCustomInputInt count(1, 999, true, "Width", " (max 999mm)", 3, &whole, {});
    TemplateCustomInputDouble inches(0.39, 39.33, "Width", {}, 5, &decimal, {});
    EXPECT_TRUE(inches.showsUnit());
    QLineEdit *wholeEdit = count.field()->lineEdit();
    QLineEdit *decimalEdit = inches.field()->lineEdit();
    ASSERT_TRUE(wholeEdit && decimalEdit);
    QTest::keyClicks(wholeEdit, "1a2.34");
    EXPECT_EQ(whole.text(), "12") << "digits only, and no fraction";
    QTest::keyClicks(decimalEdit, ".5");
    EXPECT_EQ(decimal.text(), "0.5");
    EXPECT_EQ(decimalEdit->cursorPosition(), 3) << "the caret stands at the end";
}

class TemplateCustomDecimalTest : public TemplateCustomFixture {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(AppSettings::language.set(QString()));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        TemplateCustomFixture::TearDown();
    }
};

TEST_F(TemplateCustomDecimalTest, AWholeMillimetreCellNeverJoinsTheDigitsAroundASeparator)
{
    struct Case {
        const char *language;
        const char *before; // in the cell, the caret at its end
        const char *put;
        bool pasted;        // else typed key by key
        const char *shown;
        bool hinted;
    };
    const std::vector<Case> cases = {
        {"en_US", "", "30.5", false, "30", true},
        {"en_US", "", "30.5", true, "30", true},
        {"de_DE", "", "30,5", false, "30", true},
        {"de_DE", "", "30,5", true, "30", true},
        {"ru_RU", "", "30,5", false, "30", true},
        {"ru_RU", "", "30,5", true, "30", true},
        {"en_US", "", "30.55", false, "30", true},
        {"en_US", "3", "0.5", true, "30", true},
        {"en_US", "", "305", false, "305", false},
        {"en_US", "", "3 0", true, "30", false},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(AppSettings::language.set(QString::fromLatin1(c.language)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        BNTextController text;
        TemplateCustomInputInt height(1, 999, true, "Height", {}, 4, &text, {});
        QLineEdit *edit = height.field()->lineEdit();
        ASSERT_TRUE(edit);
        edit->setText(QString::fromLatin1(c.before));
        toastTexts.clear();
        if (c.pasted)
            edit->insert(QString::fromLatin1(c.put));
        else
            QTest::keyClicks(edit, c.put);
        EXPECT_EQ(text.text(), QString::fromLatin1(c.shown)) << c.language << " " << c.put << (c.pasted ? " pasted" : " typed");
        const QString hint = LocaleTextUtil::text(QStringLiteral("hint_template_custom_whole_mm"));
        EXPECT_EQ(toastTexts.contains(hint), c.hinted) << c.language << " " << c.put;
        // Going on after the fraction, or deleting, types again.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "7");
        EXPECT_EQ(text.text(), QString::fromLatin1(c.shown).chopped(1) + "7") << c.language << " " << c.put;
    }

    // A column count takes whole numbers and says so, without the hint about millimetres.
    BNTextController columns;
    TemplateCustomInputInt count(1, 20, false, "Columns", {}, 2, &columns, {});
    toastTexts.clear();
    QTest::keyClicks(count.field()->lineEdit(), "2.5");
    EXPECT_EQ(columns.text(), "2");
    EXPECT_EQ(toastTexts, QStringList{LocaleTextUtil::text(QStringLiteral("hint_whole_numbers_only"))});
}

// An inch cell takes "." and "," alike as its decimal mark, whatever the language: "2,5" is 2.5, never 25.
TEST_F(TemplateCustomDecimalTest, DecimalMarkIsEitherSeparatorInAnInchCell)
{
    struct Case {
        const char *before; // in the cell, the caret at its end
        const char *put;
        bool pasted;        // else typed key by key
        const char *shown;
    };
    const std::vector<Case> cases = {
        {"", "2,5", false, "2.5"},
        {"", "2,5", true, "2.5"},
        {"", "2.5", false, "2.5"},
        {"", "2.5", true, "2.5"},
        {"", ",5", false, "0.5"},
        {"", ",25", true, "0.25"},
        {"", "10,75", false, "10.75"},
        {"2", ",5", true, "2.5"},
        {"2", ",", false, "2."},
        {"2.5", ",", false, "2.5"}, // a second mark is refused
        {"2.5", ".", false, "2.5"},
        {"", "2,5.3", true, ""},
    };
    for (const char *language : {"en_US", "de_DE", "ru_RU"}) {
        EXPECT_TRUE(AppSettings::language.set(QString::fromLatin1(language)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        for (const Case &c : cases) {
            BNTextController text;
            TemplateCustomInputDouble width(0.39, 39.33, "Width", {}, 5, &text, {});
            QLineEdit *edit = width.field()->lineEdit();
            ASSERT_TRUE(edit);
            edit->setText(QString::fromLatin1(c.before));
            if (c.pasted)
                edit->insert(QString::fromLatin1(c.put));
            else
                QTest::keyClicks(edit, c.put);
            const QString where = QStringLiteral("%1 \"%2\" + \"%3\" %4")
                                      .arg(QString::fromLatin1(language), QString::fromLatin1(c.before),
                                           QString::fromLatin1(c.put), c.pasted ? "pasted" : "typed");
            EXPECT_EQ(text.text(), QString::fromLatin1(c.shown)) << where.toStdString();
            EXPECT_DOUBLE_EQ(TemplateCustomInputState::decimalReading(text.text()),
                             QString::fromLatin1(c.shown).toDouble())
                << where.toStdString();
        }
    }
}

// Leaving a cell takes its number back within the bounds and says so; an empty cell takes its minimum
// without a word.
TEST_F(TemplateCustomDecimalTest, ANumberTakenBackWithinItsBoundsIsSaid)
{
    BNTextController whole, decimal;
    TemplateCustomInputInt width(1, 999, true, "Width", {}, 4, &whole, {});
    TemplateCustomInputDouble inches(0.39, 39.33, "Width", {}, 5, &decimal, {});
    const auto leave = [this](TemplateCustomNumberCell &cell, const char *typed) {
        QLineEdit *edit = cell.field()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        toastTexts.clear();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
    };
    const auto said = [](const char *key, const char *bound) {
        return QStringList{LocaleTextUtil::text(QString::fromLatin1(key)).arg(QString::fromLatin1(bound))};
    };
    leave(width, "1200");
    EXPECT_EQ(whole.text(), "999");
    EXPECT_EQ(toastTexts, said("hint_number_at_most", "999"));
    leave(width, "0");
    EXPECT_EQ(whole.text(), "1");
    EXPECT_EQ(toastTexts, said("hint_number_at_least", "1"));
    leave(width, "30");
    EXPECT_EQ(whole.text(), "30");
    EXPECT_TRUE(toastTexts.isEmpty());
    leave(width, "");
    EXPECT_EQ(whole.text(), "1");
    EXPECT_TRUE(toastTexts.isEmpty()) << "an empty cell takes its minimum without a word";
    leave(inches, "40,5");
    EXPECT_EQ(decimal.text(), "39.33");
    EXPECT_EQ(toastTexts, said("hint_number_at_most", "39.33"));
}

// --- controller ---

class TemplateCustomUtilTest : public TemplateCustomFixture {};

TEST_F(TemplateCustomUtilTest, DefaultTitleCountsPerDayAndOnlyUnderTheProposal)
{
    auto first = opened();
    EXPECT_EQ(first->titleController->text(), "2026030501");
    first->onSend();
    EXPECT_EQ(opened()->titleController->text(), "2026030502") << "created under the proposal";

    auto proposed = opened();
    proposed->onSend();
    EXPECT_EQ(opened()->titleController->text(), "2026030503");

    auto renamed = opened();
    renamed->titleController->setText("Shelf");
    renamed->onSend();
    EXPECT_EQ(opened()->titleController->text(), "2026030503") << "another title keeps the proposal";

    setDay(dayMs(2026, 3, 6));
    EXPECT_EQ(opened()->titleController->text(), "2026030601") << "a new day starts again";

    EXPECT_TRUE(AppSettings::templateName.set("20260306-99"));
    EXPECT_TRUE(AppSettings::newTemplateName.set(true));
    EXPECT_EQ(opened()->titleController->text(), "2026030601") << "after 99 comes 01";
}

TEST_F(TemplateCustomUtilTest, TheFirstNewLabelInBothUnits)
{
    for (const bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "inch" : "mm");
        EXPECT_TRUE(CacheUtil::setUnit(inch ? UnitType::inch : UnitType::mm));
        auto util = opened();
        EXPECT_EQ(util->menuIndex, TemplateCustomUtil::customizeMenu);
        EXPECT_EQ(util->type, 0);
        EXPECT_EQ(util->widthController->text(), inch ? "3.94" : "100");
        EXPECT_EQ(util->heightController->text(), inch ? "3.94" : "100");
        EXPECT_EQ(util->columnController->text(), "1");
        EXPECT_EQ(util->gapController->text(), inch ? "0.08" : "2");
        EXPECT_EQ(util->backgroundColor, "ffffffff");
        EXPECT_FALSE(util->isEdit);
    }
}

TEST_F(TemplateCustomUtilTest, MenuPicksPresetsAndTheirSelectionRule)
{
    auto util = opened();
    util->backgroundImage = "/pictures/old.png";
    util->onCustom(anchor);
    pick(TemplateCustomUtil::customizeMenu);
    EXPECT_EQ(util->backgroundColor, "ffffff") << "customize clears the background";
    EXPECT_TRUE(util->backgroundImage.isEmpty());
    EXPECT_EQ(util->widthController->text(), "100") << "and keeps the sizes";

    util->onCustom(anchor);
    pick(TemplateCustomUtil::rectangleMenu);
    EXPECT_EQ(util->menuIndex, TemplateCustomUtil::rectangleMenu);
    EXPECT_EQ(util->shapeId, "r1");
    EXPECT_EQ(util->widthController->text(), "50");
    EXPECT_EQ(util->heightController->text(), "30");
    EXPECT_EQ(util->backgroundColor, "FF00FF00");

    // The second preset, chosen from the preset list.
    util->onCustomSize(anchor);
    pick(1);
    EXPECT_EQ(util->shapeId, "r2");
    EXPECT_EQ(util->backgroundColor, "ffffffff") << "a preset without colour gives white";
    EXPECT_EQ(util->presets.size(), 2);

    // One arrow step turns the menu to customize and sends no shape id.
    TemplateCustomInputState width(Kind::whole, 10, 999, util->widthController, [&util] { util->onChange(); });
    width.add();
    EXPECT_EQ(util->menuIndex, TemplateCustomUtil::customizeMenu);
    EXPECT_TRUE(util->presets.isEmpty());
    EXPECT_EQ(util->buildRecord()->shape_id, "");
}

TEST_F(TemplateCustomUtilTest, AnUnknownShapeIdShowsCustomizeAndIsKeptUntilTheFirstChange)
{
    TemplateBean open = preset("", 60, 40);
    open.shape_id = "gone";
    open.title = "Open label";
    auto util = opened(open);
    EXPECT_EQ(util->menuIndex, TemplateCustomUtil::customizeMenu);
    EXPECT_EQ(util->buildRecord()->shape_id, "gone");
    util->onChange();
    EXPECT_EQ(util->buildRecord()->shape_id, "");

    TemplateBean known = preset("", 50, 30);
    known.shape_id = "r1";
    known.background_color = "ff00ff00";
    auto matching = opened(known);
    EXPECT_EQ(matching->menuIndex, TemplateCustomUtil::rectangleMenu);
    matching->onChange();
    EXPECT_EQ(matching->shapeId, "r1") << "fields that still say what the preset says keep it (colour case aside)";
}

TEST_F(TemplateCustomUtilTest, TheRecordSentInInchesColumnsAndCircles)
{
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    struct Case {
        const char *width;
        double mm;
    } inches[] = {{"1.97", 50.04}, {"0.39", 9.91}, {"39.33", 998.98}};
    for (const Case &c : inches) {
        auto util = opened();
        util->widthController->setText(c.width);
        EXPECT_DOUBLE_EQ(util->buildRecord()->width, c.mm) << c.width;
    }
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));

    auto util = opened();
    util->gapController->setText("7");
    EXPECT_EQ(util->buildRecord()->column_gap, 2) << "one column keeps the default gap";
    util->columnController->setText("2");
    util->gapController->setText("0");
    EXPECT_EQ(util->buildRecord()->column_gap, 0);

    util->changeType(1);
    util->diameterController->setText("70");
    const TemplateBean circle = *util->buildRecord();
    EXPECT_EQ(circle.width, 70);
    EXPECT_EQ(circle.height, 70);
    EXPECT_EQ(circle.shape, "CIRCLE");

    // Typing 0 and confirming at once gives the smallest width, never a label of 0 mm.
    auto typed = opened();
    typed->widthController->setText("0");
    typed->heightController->setText("");
    typed->columnController->setText("0");
    const TemplateBean corrected = *typed->buildRecord();
    EXPECT_EQ(corrected.width, 10);
    EXPECT_EQ(corrected.height, 10);
    EXPECT_EQ(corrected.column_count, 1);
    EXPECT_EQ(typed->widthController->text(), "10");

    typed->titleController->setText("");
    EXPECT_FALSE(typed->buildRecord());
    EXPECT_EQ(toastTexts, QStringList{LocaleTextUtil::text("hint_rename")});
}

TEST_F(TemplateCustomUtilTest, OnlyNewLabelsAreRememberedAtMostTwentyNewestFirst)
{
    TemplateBean open = preset("", 60, 40);
    open.title = "Open label";
    auto editing = opened(open);
    EXPECT_TRUE(editing->isEdit);
    EXPECT_EQ(editing->titleController->text(), "Open label");
    editing->onSend();
    EXPECT_FALSE(CacheHelper::containsKey(QString::fromLatin1("KEY_TEMPLATE")));
    EXPECT_TRUE(customList().isEmpty());
    EXPECT_FALSE(CacheHelper::containsKey(QString::fromLatin1("KEY_NEW_TEMPLATE_NAME")));

    for (int i = 1; i <= 21; ++i) {
        auto util = opened();
        util->titleController->setText(QStringLiteral("Label %1").arg(i));
        util->onSend();
    }
    const QList<TemplateBean> list = customList();
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.first().title, "Label 21");
    EXPECT_EQ(list.last().title, "Label 2");
    EXPECT_TRUE(CacheHelper::containsKey(QString::fromLatin1("KEY_TEMPLATE")));
    EXPECT_EQ(CacheUtil::getTemplate().title, "Label 21") << "the next new label starts from the last one";
}

// --- preview ---

TEST(TemplateCustomPreview, CellSizes)
{
    struct Case {
        qint64 type;
        double width, height;
        int columns;
        QSizeF cell;
    } cases[] = {
        {1, 30, 30, 3, {82, 82}},     {1, 30, 30, 1, {240, 240}},       {0, 100, 50, 1, {240, 120}},
        {0, 100, 50, 4, {60.5, 30.25}}, {0, 30, 60, 2, {120, 240}},       {0, 30, 60, 1, {120, 240}},
        {0, 10, 100, 3, {24, 240}},   {0, 100, 100, 1, {240, 240}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TemplateCustomRightBar::cellSize(c.type, c.width, c.height, c.columns), c.cell)
            << c.type << " " << c.width << "x" << c.height << " in " << c.columns;
}

// --- the page ---

class TemplateCustomPageTest : public TemplateCustomFixture {
protected:
    void SetUp() override
    {
        TemplateCustomFixture::SetUp();
        TemplateCustomPage::installPage(appContext());
    }
    void TearDown() override
    {
        dismissTemplateAddDialog(std::nullopt);
        dialogPages().templateCustom = {};
        TemplateCustomFixture::TearDown();
    }
};

TEST_F(TemplateCustomPageTest, OpensThroughTheRegistryAndAnswersWithTheNewLabel)
{
    auto answer = showTemplateAddDialog();
    settle();
    auto *page = top<TemplateCustomPage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), QSize(TemplateCustomPage::kWidth, TemplateCustomPage::kHeight));
    EXPECT_TRUE(showTemplateAddDialog().isFinished()) << "a second one opens nothing";
    TemplateCustomLeftBar *left = page->leftBar();
    EXPECT_EQ(left->sendButton()->options().text, LocaleTextUtil::text("generic_create"));
    EXPECT_EQ(page->findChild<BNDialogTitleBar *>()->title(), QStringLiteral("New label"));
    EXPECT_EQ(left->bgCell()->colorText(), "#FFFFFFFF");
    EXPECT_EQ(left->typeCell()->menuText(), LocaleTextUtil::text("generic_customize"));
    EXPECT_TRUE(left->typeCell()->presetText().isEmpty());
    EXPECT_FALSE(left->columnCell()->gapInput()->isVisibleTo(page));

    // Two columns show the gap once the count cell is left.
    auto *count = left->columnCell()->countInput();
    page->util()->columnController->setText("2");
    count->state().focusNodeChange(false);
    settle();
    EXPECT_TRUE(left->columnCell()->gapInput()->isVisibleTo(page));
    EXPECT_EQ(page->rightBar()->cellRects().size(), 2);
    // The gap's bound reads as the sizes' do: the words, a blank, the number and its unit.
    const QString atMost = LocaleTextUtil::text("hint_template_custom_column_space");
    QStringList hints;
    for (const QWidget *child : left->columnCell()->gapInput()->findChildren<QWidget *>())
        if (!child->toolTip().isEmpty())
            hints << child->toolTip();
    EXPECT_EQ(hints, QStringList{" (" + atMost + " 10mm)"});

    // An empty width draws as 10 mm.
    page->util()->widthController->setText("");
    page->util()->onChange();
    EXPECT_EQ(page->rightBar()->preview().width, 10);

    page->util()->widthController->setText("0");
    left->sendButton()->options().onTap();
    waitFor(answer);
    ASSERT_TRUE(answer.result());
    EXPECT_EQ(answer.result()->width, 10);
    EXPECT_EQ(answer.result()->column_count, 2);
    EXPECT_FALSE(checkTemplateAddDialog());
}

TEST_F(TemplateCustomPageTest, LabelSettingsModeShowsTheOpenLabelAndItsCircle)
{
    TemplateBean open = preset("", 40, 40, 1);
    open.title = "Round";
    open.column_count = 3;
    open.background = "/nowhere/gone.png";
    auto answer = showTemplateAddDialog(open);
    settle();
    auto *page = top<TemplateCustomPage>();
    ASSERT_TRUE(page);
    TemplateCustomLeftBar *left = page->leftBar();
    EXPECT_EQ(left->sendButton()->options().text, LocaleTextUtil::text("generic_sure"));
    EXPECT_EQ(page->findChild<BNDialogTitleBar *>()->title(), QStringLiteral("Label settings"));
    EXPECT_TRUE(left->sizeCell()->diameterInput()->isVisibleTo(page));
    EXPECT_FALSE(left->sizeCell()->widthInput()->isVisibleTo(page));
    EXPECT_EQ(TemplateCustomLeftBar::customSizeStr(*page->util()), "40mm");
    EXPECT_EQ(left->bgCell()->imageText(), "gone.png");
    const QList<QRectF> cells = page->rightBar()->cellRects();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells.first().size(), QSizeF(82, 82));

    // The close button answers nothing.
    page->findChild<BNDialogTitleBar *>()->closeButton()->options().onTap();
    waitFor(answer);
    EXPECT_FALSE(answer.result());
}
