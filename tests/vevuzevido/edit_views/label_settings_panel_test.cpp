/*
 * Checks how the label's size, shape, columns and background are edited, through the
 * LabelSettingsEdits functions and through the boxes of the settings panel. Sizes go in and are
 * read back in millimetres, while an edit works in the label's own unit, so the tests compare what
 * is shown with what is stored. A recording host supplies the presets and counts how often it is
 * told of a change. Each test opens its label first and fills the preset lists before it chooses a
 * shape.
 */
#include "edit_views_fixture.h"

#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_image.h"
#include "vevuzevido/state/mivora_host.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_options.h"
#include "vevuzevido/views/edit_views/label_settings_view.h"

#include <QLineEdit>
#include <QTest>

// Presets of the host's shape catalogue and a count of the host notifications.
class RecordingButtons : public MivoraHost {
public:
    // Empty unless a test fills it, and an empty list means that choosing the shape does nothing.
    QList<LabelTemplateShapeEntity> rectangles;
    QList<LabelTemplateShapeEntity> circles;
    int notified = 0;

    QList<LabelTemplateShapeEntity> builderTemplateSizeList(bool circular) override
    {
        return circular ? circles : rectangles;
    }
    // Counts alone, without telling which edit it was; the totals in the tests are therefore sums
    // over all the edits before them.
    void templateSettingsChange(MivoraController &) override { ++notified; }
};

class LabelSettingsPanelTest : public EditViewsFixture {
protected:
    // A label of the given millimetres with the recording host installed.
    void label(QSizeF mm, MvUnitType unit = MvUnitType::mm)
    {
        // The controller is made here, so the config and the size can only be set afterwards. The
        // size passes through updateTemplate together with the unit and replaces the 80 x 50 the
        // fixture opens with.
        makeLabel({});
        controller->config = std::make_shared<MivoraConfig>(buttons);
        MivoraTemplateUpdate update;
        update.size = mm;
        update.unitType = unit;
        controller->updateTemplate(update);
        // The label opens at that size: the history starts there.
        controller->initNodesStack();
    }
    // Divides by the controller's own scale, so the result is in millimetres for a label in inches
    // as well.
    QSizeF sizeMm() const { return controller->canvasSize / controller->unitScale; }

    std::shared_ptr<RecordingButtons> buttons = std::make_shared<RecordingButtons>();
};

using Edits = LabelSettingsEdits;
using Side = LabelSettingsEdits::Side;

TEST_F(LabelSettingsPanelTest, SizeBoxesLeftAsShownChangeNothing)
{
    label({40.25, 30.25});
    // The preset's id must be set before the history is started again, or it would not belong to
    // the state the label opens with.
    controller->templateShapeId = QStringLiteral("preset");
    controller->initNodesStack(); // opened as a preset
    // A box of whole millimetres shows 40.25 as 40. Committing that 40 is compared with what was
    // shown, not with what is stored; otherwise merely leaving the box would shrink the label by a
    // quarter of a millimetre.
    EXPECT_EQ(Edits::shownSide(*controller, Side::width), 40);
    EXPECT_EQ(Edits::shownSide(*controller, Side::height), 30);
    // No value returned means that the box can keep its text; a returned number is what the box
    // has to show instead.
    EXPECT_EQ(Edits::commitSize(*controller, Side::width, 40), std::nullopt);
    EXPECT_EQ(Edits::commitSize(*controller, Side::height, 30), std::nullopt);
    EXPECT_NEAR(sizeMm().width(), 40.25, 1e-9);
    EXPECT_NEAR(sizeMm().height(), 30.25, 1e-9);
    EXPECT_EQ(controller->templateShapeId, QStringLiteral("preset"));
    EXPECT_EQ(buttons->notified, 2); // told even when nothing changed

    // Only the named side is written: the width stays at 40.25 and is not rounded to the 40 on
    // show. A size that really changes also takes the label off its preset.
    Edits::changeSize(*controller, Side::height, 35);
    EXPECT_NEAR(sizeMm().width(), 40.25, 1e-9);
    EXPECT_NEAR(sizeMm().height(), 35, 1e-9);
    EXPECT_FALSE(controller->templateShapeId);
    EXPECT_EQ(Edits::commitSize(*controller, Side::width, std::nullopt), 40); // an emptied box is refilled
    EXPECT_EQ(controller->nodesStack.undoCount(), 1u); // the changed height alone is a step
}

// A box of whole millimetres takes neither "," nor "." and says why beside itself, whether the number is typed
// or pasted; the fraction is not joined to the millimetres (30.5 made 30 without a word, 30,5 made 305). A
// value taken back within its bounds is said too.
TEST_F(LabelSettingsPanelTest, DecimalMarkInAWholeMillimetreBoxIsRefusedWithItsHint)
{
    // Opens at a height of 20 and a width of 40, so the expected 30 and 45 can't be leftovers from
    // the start.
    label({40, 20});
    auto *panel = showPanel<LabelSettingsView>();
    // Keyboard focus takes effect in the active window, and the entries below depend on gaining
    // it.
    panel->window()->activateWindow();
    QApplication::setActiveWindow(panel->window());
    // Gives null when the row is missing, so the assertion can name the failing case before
    // anything is dereferenced.
    const auto boxOf = [panel](const char *key) {
        auto *row = panel->findChild<EditNumberBox *>(QString::fromLatin1(key));
        return row ? row->box() : nullptr;
    };
    struct Case {
        const char *box;
        const char *put;
        bool pasted;
        const char *shown;
        const char *hint;
    };
    // With "30,5" the 3 and the 0 are taken, the comma is refused and the 5 after it is dropped
    // too, which leaves 30. The column box counts and does not measure, so its hint is the general
    // one for whole numbers.
    const Case cases[] = {
        {"label_height", "30.5", false, "30", "label_whole_mm"},
        {"label_height", "30,5", false, "30", "label_whole_mm"},
        {"label_height", "30.5", true, "30", "label_whole_mm"},
        {"label_height", "30,5", true, "30", "label_whole_mm"},
        {"label_width", "45,9", false, "45", "label_whole_mm"},
        {"label_column", "2,5", false, "2", "number_whole_only"},
    };
    for (const Case &c : cases) {
        const std::string name = std::string(c.box) + " " + c.put + (c.pasted ? " pasted" : " typed");
        FluentNumberBox *box = boxOf(c.box);
        ASSERT_TRUE(box) << name;
        QLineEdit *entry = box->lineEdit();
        entry->setFocus();
        // The boxes are used by several cases in turn; selecting everything makes the new text
        // replace what the case before left behind.
        entry->selectAll();
        if (c.pasted)
            entry->insert(QString::fromLatin1(c.put));
        else
            QTest::keyClicks(entry, QString::fromLatin1(c.put));
        // Text and hint are looked at before Return, since the refusal has to show while the user
        // is still typing.
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.shown)) << name;
        EXPECT_EQ(box->notice(), osTr(QString::fromLatin1(c.hint))) << name;
        ASSERT_TRUE(box->noticeView()) << name;
        EXPECT_TRUE(box->noticeView()->isVisible()) << name;
        QTest::keyClick(entry, Qt::Key_Return);
    }
    // The values behind the boxes after the last Return in each: 30 from the four height cases, 45
    // from "45,9" and 2 columns from "2,5".
    EXPECT_NEAR(sizeMm().height(), 30, 1e-9);
    EXPECT_NEAR(sizeMm().width(), 45, 1e-9);
    EXPECT_EQ(controller->columnCount, 2);

    // Typing on as the box takes it ends what it said; a size beyond the largest is taken back and said.
    FluentNumberBox *width = boxOf("label_width");
    width->lineEdit()->setFocus();
    width->lineEdit()->selectAll();
    // All four digits are accepted while typing and clear the hint left by "45,9". The bound of
    // 999 is applied on Return, which rewrites the text and brings a new notice.
    QTest::keyClicks(width->lineEdit(), QStringLiteral("1200"));
    EXPECT_TRUE(width->notice().isEmpty());
    QTest::keyClick(width->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(width->lineEdit()->text(), QStringLiteral("999"));
    EXPECT_EQ(width->notice(), osTr(QStringLiteral("number_at_most")).arg(QStringLiteral("999mm")));
    EXPECT_NEAR(sizeMm().width(), 999, 1e-9);
}

TEST_F(LabelSettingsPanelTest, ARectangleMadeCircularIsASquareOfItsLongerSide)
{
    label({60, 40});
    auto *panel = showPanel<LabelSettingsView>();
    EXPECT_TRUE(panel->findChild<EditNumberBox *>(QStringLiteral("label_width")));
    // There is no spacing row as the label opens; the inch test finds one once there are three
    // columns.
    EXPECT_FALSE(panel->findChild<EditNumberBox *>(QStringLiteral("label_column_space")));
    Edits::chooseCircular(*controller, true);
    Edits::chooseCircular(*controller, true); // already on: nothing
    EXPECT_TRUE(controller->circular);
    EXPECT_NEAR(sizeMm().width(), 60, 1e-9);
    EXPECT_NEAR(sizeMm().height(), 60, 1e-9);
    // The panel swaps its width box for a diameter box, and the event loop has to run before the
    // new row is looked for.
    QApplication::processEvents();
    EXPECT_TRUE(panel->findChild<EditNumberBox *>(QStringLiteral("label_diameter")));
    Edits::changeSize(*controller, Side::diameter, 60); // square and shown: nothing
    Edits::chooseCircular(*controller, false);
    // Switching back does not restore the 60 x 40 from before: the label stays the square it
    // became.
    EXPECT_EQ(sizeMm(), QSizeF(60, 60));
    // One for turning circular on and one for turning it off. The repeated choice and the diameter
    // that was already shown add none.
    EXPECT_EQ(buttons->notified, 2);
}

TEST_F(LabelSettingsPanelTest, InchLimitsDecimalsAndColumns)
{
    // The size is still given in millimetres; the unit affects what is shown and typed.
    label({50, 30}, MvUnitType::inch);
    // The largest size is the same 999 mm as above: 999 / 25.4 = 39.33 at two decimals.
    EXPECT_EQ(Edits::maxLabelSize(controller->unit), 39.33);
    EXPECT_EQ(Edits::minLabelSize(controller->unit), 0.39);
    EXPECT_EQ(Edits::precision(controller->unit), 2);
    // 50 / 25.4 = 1.9685, shown as 1.97.
    EXPECT_EQ(Edits::shownSide(*controller, Side::width), 1.97);
    // Typed in inches and stored in millimetres: 2.5 x 25.4 = 63.5.
    Edits::changeSize(*controller, Side::width, 2.5);
    EXPECT_NEAR(sizeMm().width(), 63.5, 1e-9);

    // The fraction is cut off, not rounded: 3.7 gives 3 columns, not 4.
    Edits::changeColumnCount(*controller, 3.7);
    EXPECT_EQ(controller->columnCount, 3);
    // The spacing is kept in millimetres as well: 0.2 x 25.4 = 5.08. An emptied box gets it back
    // in the label's unit, as 0.2.
    Edits::changeColumnSpacing(*controller, 0.2);
    EXPECT_NEAR(controller->columnSpacing, 5.08, 1e-9);
    EXPECT_EQ(Edits::commitColumnSpacing(*controller, std::nullopt), 0.2);
    auto *panel = showPanel<LabelSettingsView>();
    auto *spacing = panel->findChild<EditNumberBox *>(QStringLiteral("label_column_space"));
    ASSERT_TRUE(spacing);
    EXPECT_EQ(sizeMm(), QSizeF(63.5, 30)); // columns never change the size
    // Changing a side, the columns or the spacing this way does not tell the host, unlike
    // commitSize in the first test.
    EXPECT_EQ(buttons->notified, 0);
}

TEST_F(LabelSettingsPanelTest, PresetsCustomAndAnEmptyList)
{
    label({60, 40});
    Edits::chooseShape(*controller, Edits::rectangle); // no presets: nothing, host not told
    EXPECT_FALSE(controller->templateShapeId);
    EXPECT_EQ(buttons->notified, 0);

    // Each preset gives width, height, id, background address and colour. The capitals in the
    // first address show that its scheme is matched whatever the case; the second is a relative
    // path and so gives no picture.
    buttons->rectangles = {{50, 30, QStringLiteral("r50"), QStringLiteral("HTTPS://cdn.example/bg/r50.png"),
                            QColor::fromRgba(0xFFFFEEDD)},
                           {40, 20, QStringLiteral("r40"), QStringLiteral("bg/r40.png"), Qt::white}};
    // Choosing the shape takes the first preset of its list, with its size, and names the picture
    // after the last part of the address.
    Edits::chooseShape(*controller, Edits::rectangle);
    EXPECT_EQ(controller->templateShapeId, QStringLiteral("r50"));
    EXPECT_EQ(sizeMm(), QSizeF(50, 30));
    ASSERT_TRUE(controller->backgroundImage);
    EXPECT_EQ(controller->backgroundImage->name, QStringLiteral("r50.png"));
    EXPECT_EQ(Edits::selectedShapeIndex(*controller), Edits::rectangle);

    // The picture of the preset before must go, even though this one brings none to replace it.
    Edits::chooseSpecification(*controller, buttons->rectangles[1]);
    EXPECT_EQ(sizeMm(), QSizeF(40, 20));
    EXPECT_FALSE(controller->backgroundImage); // not an http address

    // Custom lets go of the preset's id but keeps the 40 x 20 it had set.
    Edits::chooseShape(*controller, Edits::custom);
    EXPECT_FALSE(controller->templateShapeId);
    EXPECT_EQ(controller->backgroundColor, QColor(Qt::white));
    EXPECT_EQ(sizeMm(), QSizeF(40, 20));
    EXPECT_EQ(Edits::selectedShapeIndex(*controller), Edits::custom);
    // The preset shape, the specification and the custom shape count once each; the attempt with
    // an empty list did not count.
    EXPECT_EQ(buttons->notified, 3);
}

TEST_F(LabelSettingsPanelTest, TheEditorsOwnDelegateHasNoPresetsAndTellsNoHost)
{
    // No recording host is installed, so the edits run against the config the controller was made
    // with.
    makeLabel({});
    EXPECT_TRUE(Edits::currentList(*controller).isEmpty());
    Edits::setBackgroundColor(*controller, Qt::red);
    EXPECT_EQ(controller->backgroundColor, QColor(Qt::red));
    Edits::changeBackgroundImage(*controller);
    EXPECT_FALSE(controller->backgroundImage);
    // Nothing is checked on the panel itself; it has to be built and shown without any presets to
    // list.
    showPanel<LabelSettingsView>();
}

// The limit of the column count follows the row's caption without a noun of its own, so that it reads right
// whatever the number, in every language.
TEST_F(LabelSettingsPanelTest, ColumnLimitFollowsTheCaption)
{
    label({50, 30});
    const std::pair<const char *, const char *> cases[] = {
        {"en_US", " (Maximum support 10)"}, {"de_DE", " (höchstens 10)"}, {"ru_RU", " (Максимум 10)"},
        {"pt_PT", " (Máximo suportado 10)"}, {"ja_JP", "（最大対応 10）"},
    };
    for (const auto &[locale, hint] : cases) {
        // The language is switched before the panel is built, so that its captions are made in it.
        LabelLocalizationsDelegate::setCurrentString(std::nullopt, QLocale(QString::fromLatin1(locale)));
        auto *panel = showPanel<LabelSettingsView>();
        auto *columns = panel->findChild<EditNumberBox *>(QStringLiteral("label_column"));
        ASSERT_TRUE(columns);
        // The caption belongs to the row around the number box, so it is reached through the box's
        // parent.
        auto *row = qobject_cast<EditOptions *>(columns->parentWidget());
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->titleView()->text().contains(QString::fromUtf8(hint)))
            << locale << ": " << row->titleView()->text().toStdString();
    }
    // The language is shared by the whole process and would otherwise stay Japanese for the tests
    // that run after this one.
    LabelLocalizationsDelegate::setCurrentString(std::nullopt, QLocale(QStringLiteral("en_US")));
}
