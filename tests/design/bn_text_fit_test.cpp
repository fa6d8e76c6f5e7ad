/*
 * Checks that texts too long for their room are elided with the whole text as tooltip, and that
 * BNTextFit::check finds those which are cut. Most tests list cases as builder functions with an
 * expected number of problems, and expectProblems builds, shows, paints and checks each widget in
 * turn. Painting comes before checking because it is what puts the tooltips in place. The fixed
 * texts given to BNTextFit are shared by all tests: a listed text counts as cut even when elided
 * with a tooltip, so a test that sets the list empties it at its end.
 */
#include "design/bn_button.h"
#include "design/bn_text_fit.h"
#include "design/custom_text_hint.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kLong = QStringLiteral("Etiketteneinstellungen und Drehwinkel");

// Paints into an image that is thrown away; what matters is the effect on the widget, since
// drawing an elided text sets or clears its tooltip. Polishing first makes sure that style and
// font are final before anything is measured.
void paint(QWidget *widget)
{
    widget->ensurePolished();
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

// A one-line kit button much narrower than its caption.
BNButton *narrowButton()
{
    // The caller owns the returned button, which has no parent.
    BNButtonOptions options;
    options.text = kLong;
    options.onTap = [] {};
    options.maxLines = 1;
    options.width = 50;
    options.height = 30;
    return new BNButton(options);
}

// Qt's own widgets drawn through the eliding style, as the application draws them.
template <class W>
W *styled(W *widget, BNElidingStyle &style)
{
    // setStyle does not take ownership, so the style has to outlive the widget. The tests declare
    // it before the widgets, and expectProblems destroys each widget before it returns.
    widget->setStyle(&style);
    return widget;
}

// A widget built, shown and painted, and how many cut texts the check must find in it.
struct Case {
    const char *name;
    std::function<QWidget *()> build;
    int problems;
};

// Takes the array by reference so that its length is deduced and the loop covers every case.
template <std::size_t N>
void expectProblems(const Case (&cases)[N])
{
    for (const Case &c : cases) {
        // The builder hands over a widget without a parent; it is deleted at the end of its round,
        // before the next one is built.
        std::unique_ptr<QWidget> widget(c.build());
        // The widget counts as shown and gets its layout, but no window appears on the screen.
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->show();
        paint(widget.get());
        const BNTextFitReport report = BNTextFit::check(widget.get());
        // Guards the cases that expect 0 problems: they would also pass if the check had found no
        // text to look at.
        EXPECT_GE(report.texts, 1) << c.name;
        QStringList found;
        for (const BNTextFitProblem &problem : report.problems) {
            EXPECT_FALSE(problem.widget.isEmpty()) << c.name;
            found << problem.widget + QStringLiteral(": ") + problem.text;
        }
        EXPECT_EQ(report.problems.size(), c.problems) << c.name << "\n" << found.join(u'\n').toStdString();
    }
}

} // namespace

TEST(BNTextFitTest, CheckNamesEveryTextWiderThanItsRoomThatIsNotElidedWithATooltip)
{
    BNElidingStyle style;
    // No fixed texts are set here, so an elided text with its tooltip is not a problem, and the
    // same 40 px label gives 1 with Qt's style and 0 with the eliding one.
    const Case cases[] = {
        {"plain label drawn by Qt's style, cut", [] {
             auto *label = new QLabel(kLong);
             label->setFixedWidth(40);
             return label;
         }, 1},
        {"plain label drawn by the eliding style", [&] {
             auto *label = styled(new QLabel(kLong), style);
             label->setFixedWidth(40);
             return label;
         }, 0},
        {"push button drawn by the eliding style", [&] {
             auto *button = styled(new QPushButton(kLong), style);
             button->setFixedWidth(60);
             return button;
         }, 0},
        {"label that fits", [] { return new QLabel(QStringLiteral("OK")); }, 0},
        {"rich text label, cut", [] {
             // The tags make QLabel lay the text out as a rich text document instead of drawing a
             // plain string, so this case covers a separate way of measuring.
             auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(kLong));
             label->setFixedWidth(60);
             return label;
         }, 1},
        {"wrapped label without the height for its lines", [] {
             // At 60 px wide the doubled text needs several lines, while a height of 20 has room
             // for about one. The cut is in the height here, not in the width.
             auto *label = new QLabel(kLong + u' ' + kLong);
             label->setWordWrap(true);
             label->setFixedSize(60, 20);
             return label;
         }, 1},
        {"kit button with one line", [] { return narrowButton(); }, 0},
        {"label pushed out of its row", [&] {
             auto *row = new QWidget;
             row->resize(100, 30);
             auto *label = styled(new QLabel(QStringLiteral("Datenquelle"), row), style);
             // The label runs from 70 to 160 in a row that ends at 100, so its last 60 px are
             // hidden by the parent. Its own width says nothing about that, and the eliding style
             // cannot help.
             label->setGeometry(70, 0, 90, 30);
             return row;
         }, 1},
    };
    expectProblems(cases);
}

TEST(BNTextFitTest, ElidedTextLendsItsWholeAsTooltipAndTakesItBackOnceItFits)
{
    BNElidingStyle style;
    QLabel label(kLong);
    label.setStyle(&style);
    label.setAttribute(Qt::WA_DontShowOnScreen);
    label.show();
    label.resize(40, 20);
    paint(&label);
    EXPECT_EQ(label.toolTip(), kLong);

    // The tooltip goes only with the next painting; resizing alone does not have to remove it.
    label.resize(600, 20);
    paint(&label);
    EXPECT_TRUE(label.toolTip().isEmpty());

    // A tooltip of the widget's own stays whatever the text does.
    label.setToolTip(QStringLiteral("Settings of the label"));
    label.resize(40, 20);
    paint(&label);
    EXPECT_EQ(label.toolTip(), QStringLiteral("Settings of the label"));
}

TEST(BNTextFitTest, TheStyleDrawsALongTextCutToItsRoomWithAnEllipsis)
{
    BNElidingStyle style;
    constexpr int kRoom = 60;
    const QRect room(0, 0, kRoom, 30);
    const auto draw = [&](const std::function<void(QPainter &)> &drawOn) {
        // Far wider than the 60 px room, so that text spilling past the room would show in the
        // image and break the comparison.
        QImage image(400, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        drawOn(painter);
        return image;
    };
    const QImage drawn = draw([&](QPainter &painter) {
        style.drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, QPalette(), true, kLong, QPalette::WindowText);
    });
    // The text Qt itself cuts to the room: its head and an ellipsis, not the whole text clipped at the edge.
    const QImage elided = draw([&](QPainter &painter) {
        const QString cut = painter.fontMetrics().elidedText(kLong, Qt::ElideRight, kRoom);
        // An ASSERT leaves only this lambda, not the test. U+2026 is the single ellipsis character
        // that Qt appends.
        ASSERT_TRUE(cut.endsWith(QChar(0x2026)));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, cut);
    });
    const QImage clipped = draw([&](QPainter &painter) { painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, kLong); });
    // If cutting and clipping gave the same picture, the comparison below could not tell which of
    // them the style does.
    ASSERT_NE(elided, clipped);
    EXPECT_EQ(drawn, elided);
}

TEST(BNTextFitTest, KitButtonGivesItsCutCaptionAsTooltip)
{
    std::unique_ptr<BNButton> button(narrowButton());
    button->setAttribute(Qt::WA_DontShowOnScreen);
    button->show();
    // No BNElidingStyle is installed here: the kit button sets the tooltip by itself when it
    // paints.
    paint(button.get());
    EXPECT_EQ(button->toolTip(), kLong);
}

TEST(BNTextFitTest, AWordWiderThanItsLineEndsInAnEllipsisInsteadOfBreakingInTwo)
{
    const BNTextStyle style{Qt::black, 12, 400, std::nullopt};
    // The word's width on one unlimited line less 10 px, so the whole word can never fit on a line
    // of this width.
    const qreal narrow = BNTextPainter::measure(QStringLiteral("Seriennummer"), style, QWIDGETSIZE_MAX, 1).width() - 10;
    EXPECT_FALSE(BNTextPainter::fits(QStringLiteral("Seriennummer"), style, narrow, 2));
    // The height equals that of a single letter, so the word took one line although two were
    // allowed; broken in two it would be twice as high.
    EXPECT_EQ(BNTextPainter::measure(QStringLiteral("Seriennummer"), style, narrow, 2).height(),
              BNTextPainter::measure(QStringLiteral("S"), style, narrow, 2).height());
    // Words that each fit wrap at their spaces and show whole; so does Japanese, which breaks between signs.
    EXPECT_TRUE(BNTextPainter::fits(QStringLiteral("Label rotation"), style, narrow, 2));
    const QString japanese = QStringLiteral("ラベル設定を変更");
    // At 0.6 of the full width, eight signs of equal width leave room for four on a line (0.6 * 8
    // = 4.8), so two lines hold them all.
    EXPECT_TRUE(BNTextPainter::fits(japanese, style, BNTextPainter::measure(japanese, style, QWIDGETSIZE_MAX, 1).width() * 0.6, 2));
}

TEST(BNTextFitTest, CheckCountsElidedCaptionsWrappedMenuItemsCutHintsAndControlsOutOfView)
{
    BNElidingStyle style;
    // Makes kLong a caption of the program. Elided with its tooltip it now counts as cut, while
    // the shelf label text, which is not listed, may still be elided.
    BNTextFit::setFixedTexts({kLong});
    const Case cases[] = {
        {"caption elided with its tooltip", [&] {
             auto *label = styled(new QLabel(kLong), style);
             label->setFixedWidth(60);
             return label;
         }, 1},
        {"the user's own text elided with its tooltip", [&] {
             auto *label = styled(new QLabel(QStringLiteral("Shelf label for the cold room, aisle 4")), style);
             label->setFixedWidth(60);
             return label;
         }, 0},
        {"menu item wrapped onto two lines", [] {
             auto *menu = new QWidget;
             // The property sits on the parent and applies to the texts inside it. Both lines fit
             // into the height of 60, so it is the second line itself that counts; the same label
             // without such a parent gives 0 further down.
             menu->setProperty(BNTextFit::kOneLine, true);
             auto *item = new QLabel(QStringLiteral("Sprache wechseln"), menu);
             item->setWordWrap(true);
             item->setGeometry(0, 0, 70, 60);
             return menu;
         }, 1},
        {"menu item with a line break of its own", [] {
             auto *menu = new QWidget;
             menu->setProperty(BNTextFit::kOneLine, true);
             auto *item = new QLabel(QStringLiteral("Sprache\nwechseln"), menu);
             // Wide and high enough for the text, so only the line break in it can be the problem.
             item->setGeometry(0, 0, 200, 60);
             return menu;
         }, 1},
        {"two lines of its own in a one-line-high label", [] {
             auto *label = new QLabel(QStringLiteral("Code\nanfordern"));
             label->setFixedSize(200, 20);
             return label;
         }, 1},
        {"two lines of its own with room for both", [] {
             auto *label = new QLabel(QStringLiteral("Code\nanfordern"));
             label->setFixedSize(200, 60);
             return label;
         }, 0},
        {"wrapped text outside a menu", [] {
             auto *item = new QLabel(QStringLiteral("Sprache wechseln"));
             item->setWordWrap(true);
             item->setFixedSize(70, 60);
             return item;
         }, 0},
        {"field hint wider than the field", [] {
             auto *field = new QLineEdit;
             // The hint is not the field's text, and the field is empty, so the check has to
             // measure the placeholder on its own.
             field->setPlaceholderText(QStringLiteral("Please enter the verification code"));
             field->setFixedWidth(90);
             return field;
         }, 1},
        {"field hint that fits", [] {
             auto *field = new QLineEdit;
             field->setPlaceholderText(QStringLiteral("Code"));
             field->setFixedWidth(200);
             return field;
         }, 0},
        {"row of commands with the last scrolled out of view", [&] {
             auto *view = new QWidget;
             // Three buttons of 60 with gaps of 5 need 190 px, and the view shows 130. The third
             // begins at 60 + 5 + 60 + 5 = 130 or later, so it is out of view and makes the one
             // problem, although its caption fits the button.
             view->resize(130, 30);
             view->setProperty(BNTextFit::kControlsInView, true);
             auto *content = new QWidget(view);
             content->setGeometry(0, 0, 200, 30);
             auto *row = new QHBoxLayout(content);
             row->setContentsMargins(0, 0, 0, 0);
             row->setSpacing(5);
             for (const char *caption : {"Neu", "Öffnen", "Daten"}) {
                 auto *button = styled(new QPushButton(QString::fromUtf8(caption)), style);
                 button->setFixedWidth(60);
                 row->addWidget(button);
             }
             return view;
         }, 1},
    };
    expectProblems(cases);
    // The list outlives the test. Left filled, it would turn an elided kLong into a problem for
    // tests that expect none.
    BNTextFit::setFixedTexts({});
}

// A caption drawn against its outline reads as touching it, and a caption a label elided by itself (its whole
// kept as tooltip) is cut like one the style elided; the same texts with room to spare are whole.
TEST(BNTextFitTest, CheckFindsCaptionsTouchingTheirBorderAndCaptionsALabelElidedItself)
{
    const QString caption = QStringLiteral("Druckereinstellungen");
    BNTextFit::setFixedTexts({caption});
    // Returns a builder for the given inner margins. The inner lambda copies what it needs,
    // because it runs long after this call has returned.
    const auto outlined = [caption](QMargins inside) {
        return [caption, inside] {
            BNButtonOptions options;
            options.text = caption;
            options.onTap = [] {};
            options.height = 32;
            options.border = BNBorderSide{1, Qt::blue};
            options.padding = QMargins(10, 0, 10, 0);
            // The only difference between the two outlined cases: without it the caption meets the
            // line, with 10 px on each side it stands clear. The padding above is the same in both
            // and does not prevent the touching.
            options.contentPadding = inside;
            return static_cast<QWidget *>(new BNButton(options));
        };
    };
    const auto selfElided = [caption](int width) {
        return [caption, width] {
            auto *label = new QLabel;
            // The label's text is already shortened to the width, so measuring it finds nothing
            // too wide. What gives the cut away is the tooltip with the whole caption, which is
            // set only if something was left out.
            const QString shown = label->fontMetrics().elidedText(caption, Qt::ElideRight, width);
            label->setText(shown);
            label->setToolTip(shown == caption ? QString() : caption);
            label->setFixedWidth(width);
            return static_cast<QWidget *>(label);
        };
    };
    const Case cases[] = {
        {"outline right against the caption", outlined({}), 1},
        {"outline with the caption's padding inside it", outlined(QMargins(10, 0, 10, 0)), 0},
        {"caption the label elided itself", selfElided(60), 1},
        {"caption the label had room for", selfElided(400), 0},
    };
    expectProblems(cases);
    BNTextFit::setFixedTexts({});
}

// A row title with its hint in brackets is a caption when both parts are: elided, it is cut, while a title
// whose hint is the user's own (a file name) may elide with its tooltip.
TEST(BNTextFitTest, ATitleAndItsHintInBracketsAreCutLikeOneCaption)
{
    const QString title = QStringLiteral("Фон этикетки");
    const QString hint = QStringLiteral("Фоновое изображение не печатается");
    // Title and hint are listed separately, and the joined text with its brackets is not. The
    // check has to recognise both parts in it: with a file name in the brackets only the title is
    // known, and the elided whole is accepted.
    BNTextFit::setFixedTexts({title, hint});
    const auto titled = [title](QString hint, int width) {
        return [title, hint, width] {
            auto *label = new CustomTextHint(title, QStringLiteral(" (") + hint + u')');
            label->setFixedWidth(width);
            return static_cast<QWidget *>(label);
        };
    };
    const Case cases[] = {
        {"caption with its fixed hint, elided", titled(hint, 220), 1},
        {"caption with its fixed hint, whole", titled(hint, 600), 0},
        {"caption with the user's own file name, elided", titled(QStringLiteral("shelf_back_2026_final.png"), 160), 0},
    };
    expectProblems(cases);
    BNTextFit::setFixedTexts({});
}

// A layout short of room gives a part that asks no least height less than its text's line: the text is
// drawn out of sight, which is as cut as an elided one.
TEST(BNTextFitTest, ATextSqueezedOutOfItsRowIsCut)
{
    const auto row = [](int height) {
        return [height] {
            auto *box = new QWidget;
            box->setFixedSize(200, height);
            auto *column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new QLabel(QStringLiteral("Aktuelle Zeit")));
            auto *check = new QPushButton(QStringLiteral("Live-Aktualisierung"));
            // An explicit minimum size overrides the least size the button would ask for, so the
            // layout may press it below the height of its text. In 26 px the label's line and the
            // spacing leave it too little; 80 px is enough for both.
            check->setMinimumSize(1, 1);
            column->addWidget(check);
            return static_cast<QWidget *>(box);
        };
    };
    const Case cases[] = {
        {"a second line squeezed to nothing", row(26), 1},
        {"room for both lines", row(80), 0},
    };
    expectProblems(cases);
}

// A button at its own size shows its text whole: the "&" that marks its shortcut letter is drawn as an
// underline, not as a character, so it takes no room. Counted as one, "&Открыть" in Qt's own file dialog was
// drawn "Откры…".
TEST(BNTextFitTest, AButtonAtItsOwnSizeShowsAShortcutMarkedTextWhole)
{
    BNElidingStyle style;
    // Wider than a button's least width, so that the button is as wide as its text.
    for (const QString &text : {QStringLiteral("&Открыть выбранный файл"), QStringLiteral("Ausgewählte Datei ö&ffnen"),
                                QStringLiteral("Save && &close the chosen file")}) {
        SCOPED_TRACE(text.toStdString());
        QPushButton button(text);
        button.setStyle(&style);
        button.setAttribute(Qt::WA_DontShowOnScreen);
        button.show();
        // Exactly the size the button asks for under this style, with nothing to spare, so a text
        // measured even a little too wide would be elided.
        button.resize(button.sizeHint());
        paint(&button);
        // The style sets a tooltip when it elides, so an empty one shows that the text was drawn
        // whole.
        EXPECT_TRUE(button.toolTip().isEmpty()) << button.toolTip().toStdString();
        EXPECT_TRUE(BNTextFit::check(&button).problems.isEmpty());
    }
}
