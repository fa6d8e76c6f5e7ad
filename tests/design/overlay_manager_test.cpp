/*
 * Drives the overlay manager over the fixture's 1000 by 700 host window: dialogs, the loading
 * overlay, toasts and attached pop-ups. Showing a dialog or a pop-up returns a future that
 * finishes when it closes, with the value given to dismiss or an invalid one when there is no
 * answer. Timers and fades follow the fake clock, so a test can stop one millisecond before a
 * change and then step onto it. Calls to settle() between steps let posted events and deferred
 * deletions run before the outcome is read.
 */
#include "design/bn_loading_widget.h"
#include "design/bn_toast_widget.h"
#include "overlay_fixture.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPromise>

class OverlayManagerTest : public OverlayFixture {};

static QWidget *sizedView(QSize size)
{
    // Created without a parent and never deleted by the tests: it is handed over with the show
    // call. The fixed size makes its place in the host computable.
    auto *view = new QWidget;
    view->setFixedSize(size);
    return view;
}

TEST_F(OverlayManagerTest, DialogsWithDifferentTagsDismissIndependently)
{
    auto login = overlays().showDialog(sizedView({200, 100}), true, "Login");
    auto printer = overlays().showDialog(sizedView({200, 100}), true, "Printer");
    EXPECT_TRUE(overlays().isOpen("Login"));
    EXPECT_TRUE(overlays().isOpen("Printer"));

    // Closing the older one by its tag leaves the newer one open.
    EXPECT_TRUE(overlays().dismiss(QString("bye"), "Login"));
    EXPECT_TRUE(login.isFinished());
    EXPECT_EQ(login.result().toString(), "bye");
    EXPECT_FALSE(overlays().isOpen("Login"));
    EXPECT_TRUE(overlays().isOpen("Printer"));
    EXPECT_FALSE(printer.isFinished());

    EXPECT_FALSE(overlays().dismiss({}, "Login")) << "a closed tag closes nothing else";
    EXPECT_TRUE(overlays().isOpen("Printer"));
    EXPECT_TRUE(overlays().dismiss({}, "Printer"));
    EXPECT_TRUE(printer.isFinished());
    // Dismissing without a value still finishes the future. The invalid result is how a caller
    // tells "closed" from an answer.
    EXPECT_FALSE(printer.result().isValid());
    EXPECT_EQ(overlays().openCount(), 0);
}

TEST_F(OverlayManagerTest, DismissWithoutTagClosesLoadingFirstThenNewestDialog)
{
    // Neither dialog has a tag, so they stack, and only their order decides which one a plain
    // dismiss closes.
    auto first = overlays().showDialog(sizedView({100, 100}));
    auto second = overlays().showDialog(sizedView({100, 100}));
    overlays().showLoading("wait");
    EXPECT_TRUE(overlays().isLoading());

    // The 7 given here goes with the loading overlay and must not reach a dialog. The second
    // dialog gets its 7 from the next call.
    EXPECT_TRUE(overlays().dismiss(7));
    EXPECT_FALSE(overlays().isLoading());
    EXPECT_FALSE(second.isFinished()) << "the loading overlay closed, not the dialog";

    EXPECT_TRUE(overlays().dismiss(7));
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(second.result().toInt(), 7);
    EXPECT_FALSE(first.isFinished());
    overlays().dismiss();
    EXPECT_TRUE(first.isFinished());
    EXPECT_FALSE(overlays().dismiss()) << "nothing left to close";
}

TEST_F(OverlayManagerTest, MaskClickClosesOnlyWhenAllowed)
{
    // This dialog stays open underneath for the rest of the test, so the last check also shows
    // that a mask click acts on the top dialog only.
    auto fixed = overlays().showDialog(sizedView({200, 100}), false);
    settle();
    // The dialog covers x 400 to 600 and y 300 to 400, so a click at (5, 5) lands on the mask.
    clickAt({5, 5});
    EXPECT_FALSE(fixed.isFinished());

    // Same size and place as the first one. The point (500, 350) clicked next is the middle of the
    // host and so of this dialog.
    auto loose = overlays().showDialog(sizedView({200, 100}), true);
    settle();
    // A click on the dialog itself is not a click on the mask.
    clickAt({500, 350});
    EXPECT_FALSE(loose.isFinished());
    clickAt({5, 5});
    ASSERT_TRUE(loose.isFinished());
    EXPECT_FALSE(loose.result().isValid());
    EXPECT_FALSE(fixed.isFinished());
}

TEST_F(OverlayManagerTest, DialogStaysCentredWhenTheWindowResizes)
{
    overlays().showDialog(sizedView({200, 100}));
    settle();
    QWidget *view = overlays().topView();
    // Centred means (1000 - 200) / 2 = 400 across and (700 - 100) / 2 = 300 down. After the resize
    // to 600 by 400 the same sum gives 200 and 150.
    EXPECT_EQ(view->mapTo(host.get(), QPoint(0, 0)), QPoint(400, 300));
    host->resize(600, 400);
    settle();
    EXPECT_EQ(view->mapTo(host.get(), QPoint(0, 0)), QPoint(200, 150));
}

TEST_F(OverlayManagerTest, ToastStaysTwoSecondsAtTheBottomCentre)
{
    overlays().showToast("saved");
    settle();
    auto *toast = qobject_cast<BNToastWidget *>(overlays().toastView());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), "saved");
    const QRect box = toast->geometry();
    // Half a pixel is allowed because a toast of odd width cannot be centred exactly: one 101 wide
    // would stand at 449, with its middle at 499.5 and not 500.
    EXPECT_NEAR(box.x() + box.width() / 2.0, host->width() / 2.0, 0.5);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so 1 is added to get
    // the edge.
    EXPECT_EQ(box.bottom() + 1, host->height() - OverlayManager::kToastBottomOffset);

    clock->advance(1999);
    EXPECT_EQ(overlays().toastView(), toast);
    clock->advance(1);
    EXPECT_EQ(overlays().toastView(), nullptr);
}

TEST_F(OverlayManagerTest, NewerToastReplacesAndKeepsItsOwnTwoSeconds)
{
    // The first toast would end at 2000. The second comes at 1500 and lasts until 3500, so it has
    // to survive the check at 2100 and be gone at 3500.
    overlays().showToast("one");
    clock->advance(1500);
    overlays().showToast("two");
    auto *second = overlays().toastView();
    clock->advance(600); // the first toast's timer runs out here
    EXPECT_EQ(overlays().toastView(), second);
    clock->advance(1400);
    EXPECT_EQ(overlays().toastView(), nullptr);
}

TEST_F(OverlayManagerTest, LoadingIndicatorSizeFollowsTheMessage)
{
    BNLoadingWidget empty{QString()};
    EXPECT_EQ(empty.indicatorSize(), 50);
    // An empty message makes no label at all, and the indicator takes the larger size, 50 instead
    // of 40.
    EXPECT_EQ(empty.messageLabel(), nullptr);
    BNLoadingWidget one{QString("x")};
    EXPECT_EQ(one.indicatorSize(), 40);
    ASSERT_NE(one.messageLabel(), nullptr);
    EXPECT_EQ(one.messageLabel()->text(), "x");
    EXPECT_EQ(empty.minimumSize(), QSize(110, 110));
}

TEST_F(OverlayManagerTest, AttachedPopupStandsBelowItsTargetAndClosesOnOutsideClick)
{
    auto *target = new QWidget(host.get());
    target->setGeometry(100, 50, 120, 30);
    target->show();
    bool dismissed = false;
    OverlayManager::AttachOptions options;
    // The callback writes to a local by reference, so the pop-up has to close before this test
    // returns.
    options.onDismiss = [&] { dismissed = true; };
    auto popup = overlays().showAttached(sizedView({60, 40}), target, options);
    settle();
    QWidget *view = overlays().topView();
    // The pop-up is centred under its target: 100 + (120 - 60) / 2 = 130 across, and 50 + 30 = 80
    // down, right at the target's lower edge.
    EXPECT_EQ(view->mapTo(host.get(), QPoint(0, 0)), QPoint(130, 80));
    clickAt({900, 600});
    EXPECT_TRUE(popup.isFinished());
    EXPECT_TRUE(dismissed);
}

TEST_F(OverlayManagerTest, ClosingTheHostCompletesOpenDialogs)
{
    // Two ways of losing the host are tried: it is taken away with setHost(nullptr), and below it
    // is destroyed while still set. Both must finish the waiting futures, or their callers would
    // never resume.
    auto pending = overlays().showDialog(sizedView({10, 10}), true, "Orphan");
    overlays().setHost(nullptr);
    ASSERT_TRUE(pending.isFinished());
    EXPECT_FALSE(pending.result().isValid());
    EXPECT_FALSE(overlays().isOpen("Orphan"));

    auto window = std::make_unique<QWidget>();
    overlays().setHost(window.get());
    auto dropped = overlays().showDialog(sizedView({10, 10}));
    window.reset();
    ASSERT_TRUE(dropped.isFinished());
    EXPECT_EQ(overlays().openCount(), 0);
    // The manager is a single instance that lives on between tests, so it goes back to the
    // fixture's host here.
    overlays().setHost(host.get());
}

// How opaque a widget is painted; a widget without a fade is painted whole.
static qreal shownOpacity(const QWidget *widget)
{
    // The cast gives null both for a widget without an effect and for one with another kind, such
    // as a shadow. Either way the widget counts as fully opaque.
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

TEST_F(OverlayManagerTest, ToastsFadeInTurnWithAGapAfterTheOneBefore)
{
    overlays().showToast("one");
    // A guarded pointer, because the toast is deleted later in the test and the check for that
    // must not touch freed memory.
    QPointer<QWidget> one = overlays().toastView();
    EXPECT_EQ(shownOpacity(one), 0.0);
    clock->advance(OverlayManager::kAnimationMs);
    EXPECT_EQ(shownOpacity(one), 1.0);

    clock->advance(300);
    overlays().showToast("two");
    auto *two = qobject_cast<BNToastWidget *>(overlays().toastView());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->text(), "two") << "the newest toast is there at once, only its picture waits";
    ASSERT_FALSE(one.isNull());
    // The second toast's fade starts kToastGapMs after it was shown, so one millisecond earlier it
    // is still unseen while the first is already fading.
    clock->advance(OverlayManager::kToastGapMs - 1);
    EXPECT_LT(shownOpacity(one), 1.0) << "the replaced toast fades out";
    EXPECT_EQ(shownOpacity(two), 0.0);
    clock->advance(1);
    // At exactly the gap the fade only begins, so the opacity is still 0. It needs another
    // kAnimationMs to reach 1.
    EXPECT_EQ(shownOpacity(two), 0.0);
    clock->advance(OverlayManager::kAnimationMs);
    // The faded toast goes away through a deferred deletion, which runs only when events are
    // processed.
    settle();
    EXPECT_EQ(shownOpacity(two), 1.0);
    EXPECT_TRUE(one.isNull()) << "a faded toast goes away";
    EXPECT_TRUE(two->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A toast shown soon after the last one ran out also keeps the gap; "two" came at 500 and now is 800.
    clock->advance(OverlayManager::kToastMs - 300);
    EXPECT_EQ(overlays().toastView(), nullptr);
    clock->advance(50);
    overlays().showToast("three");
    QWidget *three = overlays().toastView();
    // The gap counts from the moment the last toast ran out. 50 of it had passed when "three" was
    // shown, so this wait ends exactly where its fade begins.
    clock->advance(OverlayManager::kToastGapMs - 50);
    EXPECT_EQ(shownOpacity(three), 0.0);
    clock->advance(OverlayManager::kAnimationMs / 2);
    EXPECT_GT(shownOpacity(three), 0.0);
    EXPECT_LT(shownOpacity(three), 1.0);
}

TEST_F(OverlayManagerTest, AttachedPopupNearTheWindowEdgeStaysInsideBelowItsTarget)
{
    struct Case {
        const char *name;
        QRect target;
        Qt::Alignment alignment;
    };
    // Each target is so near an edge that a 200 by 80 pop-up needs care. Centred under the first
    // one it would start at 20 - 100 = -80, and below the last one it would end at 690 + 80 = 770
    // in a host 700 high.
    const Case cases[] = {
        {"left edge", {0, 100, 40, 30}, {}},
        {"right edge", {970, 100, 30, 30}, {}},
        {"right edge, right-aligned", {960, 100, 40, 30}, Qt::AlignRight},
        {"bottom right corner", {960, 660, 40, 30}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *target = new QWidget(host.get());
        target->setGeometry(c.target);
        target->show();
        OverlayManager::AttachOptions options;
        options.alignment = c.alignment;
        auto popup = overlays().showAttached(sizedView({200, 80}), target, options);
        settle();
        const QRect box(overlays().topView()->mapTo(host.get(), QPoint(0, 0)), QSize(200, 80));
        EXPECT_TRUE(host->rect().contains(box)) << box.x() << "," << box.y();
        // Together these two checks ask for a horizontal overlap, so a pop-up pushed back inside
        // the window may not end up away from its target.
        EXPECT_LT(box.left(), c.target.right()) << "the pop-up still reaches across its target";
        EXPECT_GT(box.right(), c.target.left());
        // Closed before its target is deleted, so that no pop-up is left attached to a widget that
        // is gone and the next case starts with nothing open.
        overlays().dismiss();
        delete target;
    }
}

TEST_F(OverlayManagerTest, RepeatedShowOfADebouncedDialogOpensItOnce)
{
    auto first = overlays().showDialog(sizedView({100, 100}), true, "Rename", true);
    QWidget *shown = overlays().topView();
    // One millisecond inside the debounce time, the latest moment at which a second show still
    // counts as a repeat.
    clock->advance(OverlayManager::kDebounceMs - 1);
    QPointer<QWidget> repeat = sizedView({100, 100});
    auto second = overlays().showDialog(repeat, true, "Rename", true);
    settle();
    EXPECT_EQ(overlays().openCount(), 1) << "a double click shows one dialog";
    EXPECT_EQ(overlays().topView(), shown);
    EXPECT_TRUE(repeat.isNull()) << "the dropped view does not leak";

    // Both callers resume with the one dialog's answer.
    overlays().dismiss(QString("done"), "Rename");
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(second.result().toString(), "done");
    EXPECT_EQ(first.result().toString(), "done");

    // Once closed, or after the debounce time, the tag shows again; without debounce, or without a tag,
    // dialogs stack.
    overlays().showDialog(sizedView({100, 100}), true, "Rename", true);
    // The show above came inside the first one's debounce time and opened all the same, because
    // closing had freed the tag. Here the dialog stays open and the full time passes, which frees
    // the tag too.
    clock->advance(OverlayManager::kDebounceMs);
    overlays().showDialog(sizedView({100, 100}), true, "Rename", true);
    overlays().showDialog(sizedView({100, 100}), true, "Rename");
    overlays().showDialog(sizedView({100, 100}), true, {}, true);
    overlays().showDialog(sizedView({100, 100}), true, {}, true);
    // One show after closing, one after the debounce time, one without debounce and two without a
    // tag make five.
    EXPECT_EQ(overlays().openCount(), 5);
}

TEST_F(OverlayManagerTest, DialogScalesInOverItsFinalPlace)
{
    overlays().showDialog(sizedView({200, 100}));
    QWidget *view = overlays().topView();
    EXPECT_EQ(shownOpacity(view), 0.0);
    clock->advance(OverlayManager::kAnimationMs / 2);
    settle();
    EXPECT_GT(shownOpacity(view), 0.0);
    // The view has its final geometry from the first frame and the entrance affects painting only,
    // so clicks and layout see it in its place while it still grows.
    EXPECT_EQ(view->mapTo(host.get(), QPoint(0, 0)), QPoint(400, 300)) << "only the picture moves";
    clock->advance(OverlayManager::kAnimationMs / 2);
    EXPECT_EQ(view->graphicsEffect(), nullptr) << "a dialog at rest paints straight";
}

TEST_F(OverlayManagerTest, PopupWithItsOwnShadowKeepsItThroughItsEntrance)
{
    auto *target = new QWidget(host.get());
    target->setGeometry(100, 50, 120, 30);
    target->show();
    QWidget *menu = sizedView({80, 60});
    auto *shadow = new QGraphicsDropShadowEffect(menu);
    // A widget holds one graphics effect, and Qt deletes the old one when another is set. An
    // entrance that put its own fade effect on this view would destroy the shadow.
    menu->setGraphicsEffect(shadow);
    overlays().showAttached(menu, target, {});
    clock->advance(OverlayManager::kAnimationMs);
    settle();
    EXPECT_EQ(menu->graphicsEffect(), shadow);
}
