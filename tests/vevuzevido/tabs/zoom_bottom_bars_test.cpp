// The zoom bar's percentage, limits, chip and buttons, and the bottom bar's label text, printer button and
// pointer position.
#include "editor_frame_fixture.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/tabs/bottom_info_bar.h"
#include "vevuzevido/views/tabs/canvas_zoom_bar.h"
#include "vevuzevido/views/widgets/label_button.h"

#include "../data_rows_label.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class ZoomBarTest : public EditorFrameFixture {
protected:
    QString percentage() { return frame->zoomBar()->percentageText(); }
    static void press(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8)); }
};

TEST_F(ZoomBarTest, ButtonsZoomByTenPercentAndFitReturnsToOneHundred)
{
    makeLabel({});
    showFrame();
    EXPECT_EQ(percentage(), QStringLiteral("100%"));
    press(frame->zoomBar()->zoomInButton());
    EXPECT_EQ(percentage(), QStringLiteral("110%"));
    press(frame->zoomBar()->fitButton());
    EXPECT_EQ(percentage(), QStringLiteral("100%"));
    press(frame->zoomBar()->zoomOutButton());
    EXPECT_EQ(percentage(), QStringLiteral("90%"));
}

TEST_F(ZoomBarTest, RepeatedZoomStopsAtTheLimits)
{
    makeLabel({});
    showFrame();
    for (int i = 0; i < 80; ++i)
        controller->zoom(CanvasZoomBar::kZoomInFactor);
    EXPECT_EQ(percentage(), QStringLiteral("3000%"));
    for (int i = 0; i < 120; ++i)
        controller->zoom(CanvasZoomBar::kZoomOutFactor);
    EXPECT_EQ(percentage(), QStringLiteral("10%"));
}

TEST_F(ZoomBarTest, WindowResizeChangesThePercentageAndFitRestoresIt)
{
    makeLabel({});
    showFrame();
    const double scale = controller->getScale();
    frame->resize(kFrameSize.width() + 400, kFrameSize.height() + 300);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(controller->getScale(), scale);
    EXPECT_NE(percentage(), QStringLiteral("100%"));
    press(frame->zoomBar()->fitButton());
    EXPECT_EQ(percentage(), QStringLiteral("100%"));
}

TEST_F(ZoomBarTest, ChipAndUploadButtonOnlyWhenOffered)
{
    makeLabel({});
    showFrame(nullptr, false);
    EXPECT_EQ(frame->zoomBar()->pageChip(), nullptr);
    EXPECT_EQ(frame->zoomBar()->uploadButton(), nullptr);
    frame.reset();
    makeLabel({});
    showFrame(nullptr, true);
    EXPECT_NE(frame->zoomBar()->uploadButton(), nullptr);
}

TEST_F(ZoomBarTest, ChipHidesTheDataRowBarAndTheZoomBarMovesDown)
{
    DataRowsLabel label;
    label.load({{"A1", "Tea"}, {"A2", "Coffee"}});
    VevuzeVido f(nullptr, label.controller.get(), true, false);
    f.resize(kFrameSize);
    f.show();
    QApplication::processEvents();
    LabelButton *chip = f.zoomBar()->pageChip();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->options().text->simplified(), QStringLiteral("Page 1/1"));
    const int top = f.zoomBar()->y();
    press(chip);
    f.finishSlide();
    EXPECT_FALSE(f.showVariableStorages());
    EXPECT_EQ(f.zoomBar()->y(), top + 190);
    EXPECT_EQ(f.dataRowBar()->y(), f.height());
    // The chip now offers to show the bar again.
    press(f.zoomBar()->pageChip());
    f.finishSlide();
    EXPECT_EQ(f.zoomBar()->y(), top);
}

class BottomBarTest : public EditorFrameFixture {};

TEST_F(BottomBarTest, LabelTextInTheDisplayUnit)
{
    struct Case {
        QSizeF mm;
        MvUnitType unit;
        int columns;
        const char *locale;
        const char *text;
    };
    // The count follows the caption, so that one column reads as right as two in every language.
    const Case cases[] = {
        {{50, 30}, MvUnitType::mm, 1, "en_US", "Label specifications: 50*30mm, Columns: 1"},
        {{40.5, 30}, MvUnitType::mm, 1, "en_US", "Label specifications: 40.5*30mm, Columns: 1"},
        {{50.8, 25.4}, MvUnitType::inch, 2, "en_US", "Label specifications: 2*1inch, Columns: 2"},
        {{50, 30}, MvUnitType::mm, 1, "de_DE", "Etikettenformat: 50*30mm, Spalten: 1"},
        {{50, 30}, MvUnitType::mm, 2, "de_DE", "Etikettenformat: 50*30mm, Spalten: 2"},
        {{50, 30}, MvUnitType::mm, 1, "ru_RU", "Параметры этикетки: 50*30mm, Столбцы: 1"},
        {{50, 30}, MvUnitType::mm, 2, "ru_RU", "Параметры этикетки: 50*30mm, Столбцы: 2"},
        // Chinese and Japanese keep their full-width marks, without spaces.
        {{50, 30}, MvUnitType::mm, 2, "ja_JP", "ラベル仕様：50*30mm，列数：2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        makeLabel({}, c.mm, c.unit);
        // The controller takes the language it was made with; the case's comes after.
        LabelLocalizationsDelegate::setCurrentString(std::nullopt, QLocale(QString::fromLatin1(c.locale)));
        controller->columnCount = c.columns;
        EXPECT_EQ(BottomInfoBar::labelText(*controller), QString::fromUtf8(c.text));
    }
    LabelLocalizationsDelegate::setCurrentString(std::nullopt, QLocale(QStringLiteral("en_US")));
    showFrame();
    controller->updateTemplate(MivoraTemplateUpdate{.size = QSizeF(60, 40)});
    QApplication::processEvents();
    EXPECT_EQ(frame->bottomBar()->labelTextShown(), QStringLiteral("Label specifications: 60*40mm, Columns: 2"));
}

TEST_F(BottomBarTest, DefaultPrinterButtonIsAnEmptyBoxThatRebuildsTheEditor)
{
    makeLabel({});
    showFrame();
    LabelButton *printer = frame->bottomBar()->printerButton();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->size(), QSize(BottomInfoBar::kPrinterButtonWidth, BottomInfoBar::kPrinterButtonHeight));
    QSignalSpy changed(controller.get(), &MivoraController::changed);
    QTest::mouseClick(printer, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(changed.wait(1000));
}

TEST_F(BottomBarTest, PositionStartsAtTheViewCornerAndFollowsHovers)
{
    makeLabel({});
    showFrame();
    PositionText *position = frame->bottomBar()->positionText();
    // The label is fitted with margins, so the view's corner lies up and left of the label's origin.
    EXPECT_TRUE(position->xText().startsWith('-')) << position->xText().toStdString();
    EXPECT_TRUE(position->yText().startsWith('-')) << position->yText().toStdString();
    EXPECT_TRUE(position->xText().endsWith(QStringLiteral("mm")));

    const QPointF origin = controller->transform().map(QPointF(0, 0));
    controller->mousePosition = origin + QPointF(controller->getScale() * 3 * 12.5, 0);
    emit controller->hoverEvent(controller->mousePosition);
    EXPECT_EQ(position->xText(), QStringLiteral("12.5mm"));
    EXPECT_EQ(position->yText(), QStringLiteral("0.0mm"));
}

} // namespace
