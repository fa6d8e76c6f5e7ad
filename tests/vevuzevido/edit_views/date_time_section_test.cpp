#include "edit_views_fixture.h"

#include "design/bn_text_fit.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/localizations/editor_string_tables.h"
#include "vevuzevido/views/edit_views/date_time_view.h"
#include "vevuzevido/views/edit_views/edit_current_time.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"
#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/views/edit_views/time_edits.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

QDateTime at(int year, int month, int day, int hour = 8)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 30, 15));
}

std::shared_ptr<MvDateTimeNode> dateTime(const QString &key, std::optional<QString> date, std::optional<QString> time,
                                         DateType type = DateType::regular)
{
    MvDateTimeNodeArgs args;
    args.node.key = key;
    args.date.dateFormat = date;
    args.date.timeFormat = time;
    args.date.dateType = type;
    args.date.time = at(2024, 1, 31);
    return std::make_shared<MvDateTimeNode>(key, QPointF(0, 0), 12, 0, args);
}

} // namespace

class DateTimeSectionTest : public EditViewsFixture {
protected:
    void SetUp() override
    {
        makeLabel({dateTime("dateOnly", QStringLiteral("yyyy-MM-dd"), std::nullopt),
                   dateTime("both", QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")),
                   dateTime("live", QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"), DateType::changes)});
        controller->setClock([this] { return now; });
    }
    TimeEdits::Selection selection() { return TimeEdits::Selection::current(*controller); }

    QDateTime now = at(2025, 6, 1);
};

TEST_F(DateTimeSectionTest, NoSelectedNodeIsLeftWithoutBothPatterns)
{
    int refusals = 0;
    const auto refuse = [&refusals] { ++refusals; };
    select({"dateOnly", "both"}); // the top-most has both patterns, the other one only a date
    EXPECT_FALSE(TimeEdits::setDateFormat(selection(), 0, refuse));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(node<MvDateTimeNode>("dateOnly")->getDateFormat(), "yyyy-MM-dd");
    EXPECT_EQ(node<MvDateTimeNode>("both")->getDateFormat(), "yyyy-MM-dd");

    EXPECT_TRUE(TimeEdits::setTimeFormat(selection(), 0, refuse)); // every node keeps its date
    EXPECT_FALSE(node<MvDateTimeNode>("both")->getTimeFormat());
    EXPECT_TRUE(TimeEdits::setDateFormat(selection(), int(MivoraConfig::offeredDateFormats().indexOf("yyMMdd")), refuse));
    EXPECT_EQ(node<MvDateTimeNode>("dateOnly")->getDateFormat(), "yyMMdd");
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(DateTimeSectionTest, AFixedDateKeepsItsDayWithinTheNewMonth)
{
    struct Case {
        TimeEdits::Part part;
        int value;
        QDate expected;
    } cases[] = {
        {TimeEdits::Part::month, 2, QDate(2024, 2, 29)}, // leap year
        {TimeEdits::Part::year, 2023, QDate(2023, 1, 31)},
        {TimeEdits::Part::month, 4, QDate(2024, 4, 30)},
        {TimeEdits::Part::day, 15, QDate(2024, 1, 15)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimeEdits::withPart(at(2024, 1, 31), c.part, c.value).date(), c.expected);
    EXPECT_EQ(TimeEdits::withPart(at(2023, 1, 31), TimeEdits::Part::month, 2).date(), QDate(2023, 2, 28));
    EXPECT_EQ(TimeEdits::withPart(at(2024, 2, 29), TimeEdits::Part::year, 2023).date(), QDate(2023, 2, 28));
    EXPECT_EQ(TimeEdits::withPart(at(2024, 1, 31), TimeEdits::Part::hour, 23).time(), QTime(23, 30, 15));

    select({"dateOnly", "both"});
    TimeEdits::setPart(selection(), TimeEdits::Part::month, 2, EditApplyMode::conditional);
    EXPECT_EQ(node<MvDateTimeNode>("dateOnly")->getDateTime()->date(), QDate(2024, 2, 29));
    EXPECT_EQ(TimeEdits::range(node<MvDateTimeNode>("both").get(), TimeEdits::Part::day).maximum, 29);
    EXPECT_EQ(node<MvDateTimeNode>("both")->timeText(), "2024-02-29 08:30:15");
}

TEST_F(DateTimeSectionTest, ACodeWithoutDateTimeTakesTheCurrentTimeAsItsBase)
{
    MvBarcodeNodeArgs args;
    args.barcode.contentType = NodeContentType::time;
    auto code = std::make_shared<MvBarcodeNode>(NodeCode::barcode, QStringLiteral("1"), QStringLiteral("code"),
                                                std::nullopt, LvBarcodeType::defBarcodeTypes().front(), 12,
                                                QPointF(0, 60), 0, QSizeF(200, 80), args);
    controller->add(code, false);
    select({"code"});
    EXPECT_EQ(TimeEdits::part(code.get(), TimeEdits::Part::year), 0);
    TimeEdits::setPart(selection(), TimeEdits::Part::day, 3, EditApplyMode::conditional, at(2025, 6, 20, 9));
    EXPECT_EQ(code->getDateTime(), QDateTime(QDate(2025, 6, 3), QTime(9, 30, 15)));
}

TEST_F(DateTimeSectionTest, SteppingAnOffsetChangesOnlyTheBoxUntilItIsLeft)
{
    select({"live"});
    auto *panel = showPanel<DateTimeView>();
    auto *days = panel->findChild<EditNumberBox *>(QStringLiteral("time_offset_day"));
    ASSERT_TRUE(days);
    EXPECT_FALSE(panel->findChild<EditNumberBox *>(QStringLiteral("time_year")));
    days->box()->lineEdit()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(days->box()->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(days->box()->text(), "3");
    EXPECT_EQ(node<MvDateTimeNode>("live")->getOffsetTime()[2], 0);
    days->box()->lineEdit()->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(node<MvDateTimeNode>("live")->getOffsetTime(), (std::array<int, 6>{0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(DateTimeSectionTest, TheDisplayFollowsTheClockOnlyForALiveNode)
{
    for (const char *key : {"live", "both"}) {
        SCOPED_TRACE(key);
        auto shown = node<MvDateTimeNode>(key);
        // The node hears the clock once the canvas has drawn it.
        QImage screen(100, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&screen);
        shown->build(painter, shown->realSize(), NodeBuildContext{controller.get(), controller.get(), [] {}});
        painter.end();
        select({key});
        auto *panel = showPanel<DateTimeView>();
        auto *display = panel->findChild<EditCurrentTime *>(QStringLiteral("time_display"));
        ASSERT_TRUE(display);
        EXPECT_TRUE(display->subscribed());
        // The controller's own one-second timer may tick too on a slow machine; it reads the same clock.
        QSignalSpy ticks(controller.get(), &LabelCanvasController::realTimerTick);
        QStringList texts;
        for (int second = 0; second < 3; ++second) {
            now = QDateTime(QDate(2025, 6, 1), QTime(12, 0, second));
            controller->tickRealTimer();
            QApplication::processEvents(); // the tick reaches the node and the display ...
            QCoreApplication::sendPostedEvents(); // ... which reads the node's text afterwards
            texts.append(display->field()->text());
        }
        const bool live = QLatin1String(key) == QLatin1String("live");
        // At most one refresh a tick; ticks that come together may share one.
        if (live) {
            EXPECT_GE(display->tickRefreshes(), 3);
            EXPECT_LE(display->tickRefreshes(), ticks.count());
        } else {
            EXPECT_EQ(display->tickRefreshes(), 0);
        }
        if (live)
            EXPECT_EQ(texts, (QStringList{"2025-06-01 12:00:00", "2025-06-01 12:00:01", "2025-06-01 12:00:02"}));
        else
            EXPECT_EQ(texts, QStringList(3, QStringLiteral("2024-01-31 08:30:15")));
        editor.reset();
    }
}

TEST_F(DateTimeSectionTest, TheLiveButtonFollowsTheTopMostNode)
{
    select({"live", "both"});
    TimeEdits::toggleLive(selection()); // the top-most, "live", runs live: every node becomes fixed
    EXPECT_EQ(node<MvDateTimeNode>("live")->getDateType(), DateType::regular);
    EXPECT_EQ(node<MvDateTimeNode>("both")->getDateType(), DateType::regular);
    TimeEdits::toggleLive(selection());
    EXPECT_EQ(node<MvDateTimeNode>("both")->getDateType(), DateType::changes);
}

// In a small window the panel scrolls, and its scroll bar narrows the rows: the caption "Current time"
// and the live check beside it read whole in every language, switched live with the panel open.
TEST_F(DateTimeSectionTest, TheCurrentTimeRowReadsWholeBesideTheScrollBarInEveryLanguage)
{
    select({"live"});
    auto *panel = showPanel<DateTimeView>();
    panel->frame().scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const char *code : {"ru_RU", "en_US", "de_DE", "es_ES", "id_ID", "ja_JP", "ms_MY", "pt_PT", "th_TH", "zh_CN",
                             "zh_TW"}) {
        SCOPED_TRACE(code);
        EditorLocalizationsString::registerEditorLanguages(QLocale(QString::fromLatin1(code)));
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(editor.get(), &change);
        QApplication::processEvents();
        editor->grab(); // the painted widgets tell what they drew in how much room
        QWidget *now = panel->findChild<QWidget *>(QStringLiteral("now"));
        ASSERT_TRUE(now);
        const auto *caption = now->findChild<QLabel *>();
        const auto *check = now->findChild<LabelButton *>();
        ASSERT_TRUE(caption && check);
        EXPECT_TRUE(caption->text().contains(osTr(QStringLiteral("time_now")).toHtmlEscaped()));
        EXPECT_EQ(check->options().text, osTr(QStringLiteral("time_change")));
        // Stacked under the caption, the check keeps its height: the scrolling panel gives a row only its least.
        EXPECT_GE(check->height(), check->sizeHint().height());
        QSet<QString> captions;
        for (const QString &text : LabelLocalizationsDelegate::currentString())
            captions.insert(text);
        BNTextFit::setFixedTexts(captions);
        const BNTextFitReport report = BNTextFit::check(panel);
        for (const BNTextFitProblem &problem : report.problems)
            ADD_FAILURE() << problem.widget.toStdString() << ": \"" << problem.text.toStdString() << "\" needs "
                          << problem.needed << " px, has " << problem.room;
        EXPECT_GT(report.texts, 20);
    }
    BNTextFit::setFixedTexts({});
}

// Each language's date menu offers its own forms first; Chinese-character forms stay last in other
// languages, and every pattern of the list is still offered once.
TEST(OfferedDateFormats, EachLanguageOffersItsOwnFormsFirst)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"en", {"edit_none", "MM/dd/yyyy"}}, {"de", {"edit_none", "dd.MM.yyyy"}},
        {"ru", {"edit_none", "dd.MM.yyyy"}}, {"pt", {"edit_none", "dd/MM/yyyy"}},
        {"ja", {"edit_none", "yyyy/MM/dd", "yyyy年MM月dd日"}}, {"zh", {"edit_none", "yyyy年MM月dd日"}},
    };
    QStringList all = MivoraConfig::dateFormats();
    std::sort(all.begin(), all.end());
    for (const auto &[language, first] : cases) {
        QStringList offered = MivoraConfig::offeredDateFormats(QString::fromLatin1(language));
        EXPECT_EQ(offered.mid(0, first.size()), first) << language;
        const bool hanzi = QLatin1String(language) == "ja" || QLatin1String(language) == "zh";
        if (!hanzi) {
            EXPECT_TRUE(offered.last().contains(QStringLiteral("月"))) << language;
        }
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, all) << language;
    }
}
