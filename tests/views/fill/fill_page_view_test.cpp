// The fill pane's views over the controller: what shows signed out, without and with a template, the
// printed strip, the switches per mode, the zoom text, fields following cleared rows, and where a
// scanner's keys go while a row has focus.
#include "fill_fixture.h"

#include "design/bn_button.h"
#include "design/bn_switch.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_util.h"
#include "views/fill/fill_action_widget.h"
#include "views/fill/fill_canvas_widget.h"
#include "views/fill/fill_content_controls.h"
#include "views/fill/fill_list_widget.h"
#include "views/fill/fill_page.h"
#include "views/fill/fill_record_widget.h"
#include "views/fill/template_nav_bar.h"
#include "views/preview/preview_template_left_bar.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace fill_test;

class FillPageViewTest : public FillFixture {
protected:
    FillPage &page(AppFun fun, const std::optional<TemplateBean> &bean = std::nullopt,
                   CurrentPrinter &printer = CurrentPrinter::instance())
    {
        const AppServices app = appContext().services;
        page_ = std::make_unique<FillPage>(AppServices{app.user, printer, app.catalogues, app.bus, app.locator}, fun,
                                           bean, host.get());
        page_->resize(1000, 700);
        page_->show();
        settle();
        waitFor(QtFuture::makeReadyFuture());
        return *page_;
    }
    void TearDown() override
    {
        page_.reset();
        FillFixture::TearDown();
    }
    std::unique_ptr<FillPage> page_;
};

TEST_F(FillPageViewTest, SignedOutShowsOnlyTheBarAndTheSignInPrompt)
{
    UserUtil::signOut();
    FillPage &pane = page(AppFun::scan_gun);
    EXPECT_EQ(pane.navBar()->titleLabel()->text(), said("print_scan_gun"));
    EXPECT_TRUE(pane.loginPrompt()->isVisible());
    EXPECT_FALSE(pane.printPanel()->isVisible());
}

TEST_F(FillPageViewTest, ThePrintPanelShowsEachChangeOfItsPrinterAtOnce)
{
    CurrentPrinter printer;
    FillPage &pane = page(AppFun::fill, std::nullopt, printer);
    const auto shows = [&pane](const QString &text) {
        for (const QLabel *label : pane.printPanel()->findChildren<QLabel *>())
            if (label->text() == text && label->isVisible())
                return true;
        return false;
    };
    EXPECT_FALSE(shows(QStringLiteral("Laser")));
    printer.set(DeviceBean(QStringLiteral("Laser"), QStringLiteral("Laser")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("Laser")); }, 60000));
    page_.reset();
}

TEST_F(FillPageViewTest, WithoutTemplateTheBoxOffersTheChoiceAndPrintAsksForOne)
{
    FillPage &pane = page(AppFun::fill);
    EXPECT_NE(qobject_cast<FillEmptyWidget *>(pane.previewBox()), nullptr);
    EXPECT_FALSE(pane.actions());
    EXPECT_TRUE(pane.printPanel()->isVisible());
    click(pane.printPanel()->printButton());
    waitFor(QtFuture::makeReadyFuture());
    EXPECT_TRUE(toasts.contains(said("hint_template_selection")));
}

TEST_F(FillPageViewTest, TheFirstPrintAfterChoosingATemplatePrints)
{
    FillPage &pane = page(AppFun::fill);
    QTest::mouseClick(pane.previewBox(), Qt::LeftButton, {}, pane.previewBox()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([] { return checkTemplateSceneDialog(); }, 60000));
    dismissTemplateSceneDialog(fillLabel());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.list()->rows().size() == 2; }, 60000));
    settle();

    click(pane.printPanel()->printButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.isEmpty(); }, 60000)) << "the first Print reaches the print road";
    EXPECT_EQ(calls.first().entry, "printTemplate");
}

TEST_F(FillPageViewTest, TemplateShowsLabelActionsRowsAndTheStripFromTheFirstPrint)
{
    FillPage &pane = page(AppFun::fill, fillLabel());
    auto *canvas = qobject_cast<FillCanvasWidget *>(pane.previewBox());
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->header()->label()->text().contains(QStringLiteral("Fill label")));
    ASSERT_TRUE(pane.actions());
    EXPECT_NE(qobject_cast<FillActionWidget *>(pane.actions())->autoClearSwitch(), nullptr);
    ASSERT_EQ(pane.list()->rows().size(), 2);
    EXPECT_FALSE(pane.recordStrip());

    pane.logic()->changeClearState(true);
    pane.list()->rows()[0]->field()->lineEdit()->setText(QStringLiteral("Typed"));
    EXPECT_EQ(pane.logic()->state().variableRows[0].text, QStringLiteral("Typed"));
    print(*pane.logic());
    settle();
    ASSERT_TRUE(pane.recordStrip());
    EXPECT_EQ(qobject_cast<FillRecordWidget *>(pane.recordStrip())->tiles().size(), 1);
    // The cleared row shows in its field without counting as an edit.
    EXPECT_EQ(pane.list()->rows()[0]->field()->lineEdit()->text(), QString());
    EXPECT_EQ(pane.logic()->state().variableRows[0].text, QString());

    pane.logic()->showRecord();
    settle();
    EXPECT_EQ(qobject_cast<FillRecordWidget *>(pane.recordStrip())->stripArea()->height(), 0);
    pane.logic()->clearRecord();
    settle();
    EXPECT_FALSE(pane.recordStrip());
}

TEST_F(FillPageViewTest, ScanSwitchesAndRowMarksFollowTheMode)
{
    FillPage &pane = page(AppFun::scan_fill, fillLabel());
    auto *actions = qobject_cast<FillActionWidget *>(pane.actions());
    ASSERT_NE(actions->quickPrintSwitch(), nullptr);
    EXPECT_NE(actions->autoClearSwitch(), nullptr);
    EXPECT_EQ(actions->scanSettingLink(), nullptr);

    QFuture<void> switching = pane.logic()->changeQuickPrint(true);
    settle();
    QList<WrapperVariableBean> rows;
    for (const WrapperVariableBean &row : pane.logic()->state().variableRows)
        rows << row.copyNew();
    rows[1].scanInput = true;
    dismissScanSettingDialog(QVariant::fromValue(rows));
    waitFor(switching);
    actions = qobject_cast<FillActionWidget *>(pane.actions());
    EXPECT_EQ(actions->autoClearSwitch(), nullptr);
    EXPECT_NE(actions->scanSettingLink(), nullptr);

    FillVariableWidget *fixed = pane.list()->rows()[0];
    FillVariableWidget *scanned = pane.list()->rows()[1];
    pane.logic()->onPointer(false);
    EXPECT_TRUE(fixed->greyed());
    EXPECT_TRUE(fixed->markPicture().isEmpty());
    EXPECT_EQ(scanned->markPicture(), "icon_gun_n.png");
    EXPECT_FALSE(scanned->highlighted());
    EXPECT_FALSE(pane.listening());
    pane.logic()->onPointer(true);
    EXPECT_EQ(scanned->markPicture(), "icon_gun_s.png");
    EXPECT_TRUE(scanned->highlighted());
    EXPECT_TRUE(pane.listening());
}

TEST_F(FillPageViewTest, AFocusedRowTakesTheScannersKeysAsTyping)
{
    FillPage &pane = page(AppFun::scan_gun, fillLabel());
    pane.logic()->onPointer(true);
    EXPECT_TRUE(pane.listening());
    QLineEdit *field = pane.list()->rows()[0]->field()->lineEdit();
    field->setFocus();
    settle();
    EXPECT_TRUE(pane.logic()->state().rowFocused);
    EXPECT_FALSE(pane.listening());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("AB12"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(pane.logic()->state().variableRows[0].text, QStringLiteral("AB12"));
    EXPECT_TRUE(calls.isEmpty());
}

namespace {

// In a window a retired piece may hold the keyboard focus or lie under the pointer: hiding it moves the
// focus into a row, or out of one, at once, and that rebuilds the pane while it is still replacing its
// pieces. This stands in for the focus, which an offscreen test does not move.
class RetirementRebuilds : public QObject {
public:
    explicit RetirementRebuilds(FillLogic &logic) : logic_(logic) { qApp->installEventFilter(this); }
    ~RetirementRebuilds() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool piece = qobject_cast<FillCanvasWidget *>(watched) || qobject_cast<FillRecordWidget *>(watched)
                           || qobject_cast<FillActionWidget *>(watched) || qobject_cast<FillEmptyWidget *>(watched);
        if (event->type() == QEvent::Hide && piece && !inside_) {
            inside_ = true;
            logic_.onFocusChanged(!logic_.state().rowFocused);
            inside_ = false;
        }
        return false;
    }

private:
    FillLogic &logic_;
    bool inside_ = false;
};

// Five prints, with a change of template after the second and the fourth; then one copy of each piece,
// and one header of the printed strip counting the prints of the template now shown.
void fivePrintsAndTwoTemplateChangesLeaveOneCopyOfEachPiece(FillPage &pane, const std::function<void(FillLogic &)> &print,
                                                            const std::function<TemplateBean(const QString &)> &label,
                                                            const QString &history, const std::function<void()> &settle)
{
    for (int round = 0; round < 5; ++round) {
        print(*pane.logic());
        settle();
        if (round == 1 || round == 3) {
            TemplateBean other = label(QStringLiteral("t%1").arg(round + 2));
            other.openTime = round;
            pane.update(AppFun::scan_fill, other);
            settle();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto copies = [&pane](auto *kind) {
        using Piece = std::remove_pointer_t<decltype(kind)>;
        int shown = 0;
        for (Piece *piece : pane.findChildren<Piece *>())
            shown += piece->isVisibleTo(&pane) ? 1 : 0;
        return std::pair(pane.findChildren<Piece *>().size(), shown);
    };
    EXPECT_EQ(copies(static_cast<FillRecordWidget *>(nullptr)), std::pair(qsizetype(1), 1));
    EXPECT_EQ(copies(static_cast<FillActionWidget *>(nullptr)), std::pair(qsizetype(1), 1));
    EXPECT_EQ(copies(static_cast<FillCanvasWidget *>(nullptr)), std::pair(qsizetype(1), 1));
    EXPECT_EQ(copies(static_cast<FillEmptyWidget *>(nullptr)), std::pair(qsizetype(0), 0));
    EXPECT_EQ(copies(static_cast<FillListWidget *>(nullptr)), std::pair(qsizetype(1), 1));
    EXPECT_EQ(copies(static_cast<PreviewTemplateLeftBar *>(nullptr)), std::pair(qsizetype(1), 1));
    QStringList headers;
    for (const QLabel *text : pane.findChildren<QLabel *>())
        if (text->isVisibleTo(&pane) && text->text().startsWith(history))
            headers << text->text();
    EXPECT_EQ(headers, QStringList{history + QStringLiteral("(1)")});
}

} // namespace

// Each print and each change of template rebuilds the work area: what it replaces goes, so the pane never
// shows an older copy of its own pieces beside the new one.
TEST_F(FillPageViewTest, FivePrintsAndTwoTemplateChangesLeaveOneCopyOfEachPiece)
{
    FillPage &pane = page(AppFun::scan_fill, fillLabel());
    fivePrintsAndTwoTemplateChangesLeaveOneCopyOfEachPiece(pane, print, fillLabel, said("hint_history_record"), settle);
}

// The same when replacing a piece rebuilds the pane before the replacement is done, as the focus or the
// pointer leaving the retired piece does in a window: the rebuild inside replaces the new piece, and no
// piece is left behind that nothing replaces any more.
TEST_F(FillPageViewTest, APieceWhoseRetirementRebuildsThePaneLeavesNoCopyBehind)
{
    FillPage &pane = page(AppFun::scan_fill, fillLabel());
    const RetirementRebuilds rebuilds(*pane.logic());
    fivePrintsAndTwoTemplateChangesLeaveOneCopyOfEachPiece(pane, print, fillLabel, said("hint_history_record"), settle);
}

// The smallest window the application is used in (1250 x 700) leaves the pane 770 pixels beside the side
// bars: the label's buttons keep their whole captions there in every language, on two lines where one is
// too long, and nothing else of the pane after a print is cut.
TEST_F(FillPageViewTest, ThePaneReadsWholeInTheSmallestWindowInEveryLanguage)
{
    for (const char *code : {"en_US", "de_DE", "ru_RU", "ja_JP"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(AppSettings::language.set(QString::fromLatin1(code)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        FillPage &pane = page(AppFun::scan_gun, fillLabel());
        print(*pane.logic());
        pane.resize(770, 660);
        settle();
        // A button given less than it asks for draws its caption cut.
        QStringList cut;
        for (const FillContentButton *button : pane.findChildren<FillContentButton *>())
            for (const BNButton *inner : button->findChildren<BNButton *>())
                if (inner->width() < inner->sizeHint().width())
                    cut << inner->options().text;
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
        page_.reset();
        ServiceLocator::instance().remove<FillLogic>(appFunName(AppFun::scan_gun));
    }
    EXPECT_TRUE(AppSettings::language.set(QString()));
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
}

TEST_F(FillPageViewTest, ZoomBarShowsTheCutPercentage)
{
    EXPECT_EQ(FillContentScaleBar::percentText(1.5), "150%");
    EXPECT_EQ(FillContentScaleBar::percentText(2.0000000000000004), "200%");
    EXPECT_EQ(FillContentScaleBar::percentText(0.10000000000000014), "10%");
}
