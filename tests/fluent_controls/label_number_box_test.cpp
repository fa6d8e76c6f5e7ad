/*
 * Checks a number field with an optional caption, unit and step arrows, mostly by building it with
 * chosen options and reading the state of its parts. The input filter is derived from the minimum
 * and the precision unless the owner supplies filters. Steps change the value and report it
 * through onChanged, which a disabled field must not do. The layout test shows the widgets and
 * processes events first, because sizes are read from the finished layout.
 */
#include "fluent_controls/elided_label.h"
#include "fluent_controls/label_number_box.h"
#include "fluent_controls/precision_limit_formatter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace label_number_box_test {

// An empty min means the field has no lower bound.
struct MinusCase {
    std::optional<double> min;
    bool minusAllowed;
};

} // namespace label_number_box_test

using namespace label_number_box_test;

TEST(LabelNumberBox, DefaultFilterAllowsAMinusOnlyWhereTheMinimumDoes)
{
    // A minus sign is of use only if a negative value can be reached, so it is allowed with no
    // minimum or one below zero. The 0.0 case pins the boundary: zero itself does not allow it.
    const MinusCase cases[] = {{0.0, false}, {1.0, false}, {std::nullopt, true}, {-10.0, true}};
    for (const auto &c : cases) {
        LabelNumberBox field({.min = c.min, .precision = 2});
        const auto filters = field.box()->lineEdit()->inputFilters();
        ASSERT_EQ(filters.size(), 1);
        // The cast yields null for any other kind of filter, so the assert below also pins the
        // type of the default.
        const auto *filter = dynamic_cast<const PrecisionLimitFormatter *>(filters[0].get());
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->scale(), 2);
        // The 999 only labels the case without a minimum in a failure message.
        EXPECT_EQ(filter->enableMinus(), c.minusAllowed) << (c.min ? *c.min : 999);
    }

    // The owner's own filters replace the default entirely.
    auto own = std::make_shared<PrecisionLimitFormatter>(0, false);
    LabelNumberBox custom({.inputFormatters = QList<std::shared_ptr<TextInputFilter>>{own}});
    // Comparing shared pointers compares addresses, so this demands the very object passed in, not
    // one with equal settings.
    EXPECT_EQ(custom.box()->lineEdit()->inputFilters(), QList<std::shared_ptr<TextInputFilter>>{own});
}

TEST(LabelNumberBox, ArrowsStepAndReportWhileEnabled)
{
    // Declared before the window, and so destroyed after the field whose callback refers to it.
    QList<FluentNumberBox::Value> reported;
    QWidget window;
    auto *field = new LabelNumberBox({.height = 30,
                                      .value = 4.0,
                                      .onChanged = [&](FluentNumberBox::Value v) { reported.append(v); },
                                      .smallChange = 0.5,
                                      .precision = 1,
                                      .unit = QStringLiteral("pt"),
                                      .showSteps = true},
                                     &window);
    field->setGeometry(10, 10, 200, 30);
    window.show();
    ASSERT_NE(field->steps(), nullptr);
    EXPECT_EQ(field->steps()->findChild<ElidedLabel *>()->text(), "pt");
    QTest::mouseClick(field->steps()->findChild<QWidget *>(QStringLiteral("up")), Qt::LeftButton);
    QTest::mouseClick(field->steps()->findChild<QWidget *>(QStringLiteral("up")), Qt::LeftButton);
    QTest::mouseClick(field->steps()->findChild<QWidget *>(QStringLiteral("down")), Qt::LeftButton);
    // From 4.0 in steps of 0.5: up to 4.5, up to 5.0, back down to 4.5. Each click reports exactly
    // once, with the new value.
    EXPECT_EQ(reported, (QList<FluentNumberBox::Value>{4.5, 5.0, 4.5}));
    EXPECT_EQ(field->box()->text(), "4.5");
}

TEST(LabelNumberBox, HiddenStepsHideTheUnitToo)
{
    LabelNumberBox field({.unit = QStringLiteral("pt"), .showSteps = false});
    // The unit label is looked for inside the steps when they are shown, so without them there is
    // no place for it, even though a unit was set.
    EXPECT_EQ(field.steps(), nullptr);
    EXPECT_EQ(field.box()->options().mode, StepButtonMode::none);
    EXPECT_TRUE(field.box()->findChildren<ElidedLabel *>().isEmpty());
}

TEST(LabelNumberBox, DisabledFieldIsGreyAndInert)
{
    QList<FluentNumberBox::Value> reported;
    QWidget window;
    auto *field = new LabelNumberBox({.value = 4.0,
                                      .onChanged = [&](FluentNumberBox::Value v) { reported.append(v); },
                                      .enabled = false,
                                      .label = QStringLiteral("Width"),
                                      .showSteps = true},
                                     &window);
    field->setGeometry(10, 10, 260, 30);
    window.show();
    EXPECT_EQ(field->box()->options().style.color, LabelNumberBox::disabledTextColor);
    EXPECT_EQ(field->box()->options().style.size, 12);
    EXPECT_EQ(field->caption()->style().color, LabelNumberBox::disabledLabelColor);
    EXPECT_EQ(field->caption()->style().size, 12);
    EXPECT_EQ(field->box()->currentBackground(), LabelNumberBox::disabledBackground);
    EXPECT_FALSE(field->box()->lineEdit()->isEnabled());

    // The arrows exist on a disabled field, so the click has a real widget to land on and must
    // leave both value and log alone.
    QTest::mouseClick(field->steps()->findChild<QWidget *>(QStringLiteral("up")), Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(field->box()->text(), "4");
}

TEST(LabelNumberBox, HorizontalCaptionKeepsItsWidthAndTheBoxTakesTheRest)
{
    QWidget window;
    auto *field = new LabelNumberBox({.label = QStringLiteral("Height"), .direction = Qt::Horizontal}, &window);
    field->setGeometry(0, 0, 300, 30);
    window.show();
    QApplication::processEvents();
    const int captionWidth = field->caption()->sizeHint().width();
    EXPECT_EQ(field->caption()->width(), captionWidth);
    // The box gets exactly what the caption leaves of the 300, so there is no extra gap between
    // them.
    EXPECT_EQ(field->box()->width(), 300 - captionWidth);

    auto *vertical = new LabelNumberBox({.label = QStringLiteral("Height"), .direction = Qt::Vertical}, &window);
    vertical->setGeometry(0, 40, 300, 60);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    vertical->show();
    QApplication::processEvents();
    // mapTo() gives the caption's position in the field's own coordinates, whatever widgets lie
    // between them.
    EXPECT_LT(vertical->caption()->mapTo(vertical, QPoint()).y(), vertical->box()->y());
}
