// Where the progress panel stands while a print preview is open: clear of the dialog, so the preview's
// Print button and pager stay in reach, and above the dialog's mask, so the job's Cancel does too; in windows
// from the least the application allows to a large screen, whether the job or the preview came first.
#include "views/preview/print_progress_panel.h"
#include "views/preview/template/preview_template_page.h"

#include "design/bn_button.h"
#include "design/overlay_manager.h"
#include "plugins/printer/print_progress.h"

#include "preview_test_support.h"
#include "print_progress_support.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace preview_test;

namespace print_progress_place_test {

class ProgressPanelPlace : public WithPrintProgressPanel<PreviewFixture> {
protected:
    // The widget a pointer at the centre of `widget` would reach.
    QWidget *reached(const QWidget *widget) const
    {
        return host->childAt(widget->mapTo(host.get(), widget->rect().center()));
    }
    static bool within(const QWidget *inner, const QWidget *outer)
    {
        return inner && (inner == outer || outer->isAncestorOf(inner));
    }
};

TEST_F(ProgressPanelPlace, ThePanelStandsClearOfThePreviewAndBothKeepTheirControlsInReach)
{
    const QSize windows[] = {{1250, 700}, {1600, 900}, {1920, 1080}};
    for (const QSize &window : windows) {
        for (const bool jobFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << window.width() << " x " << window.height()
                                            << (jobFirst ? ", job first" : ", preview first"));
            host->resize(window);
            settle();
            int job = 0;
            const auto startJob = [&] {
                job = progress.begin([] {});
                progress.shape(job, PrintOutcome::Unit::label, 200, 200);
                progress.step(job, 2, PrintProgress::printingText(PrintOutcome::Unit::label, 3, 200));
            };
            if (jobFirst)
                startJob();
            showPreviewTemplateDialog(teaLabel());
            settle();
            if (!jobFirst)
                startJob();
            settle();

            auto *preview = top<PreviewTemplatePage>();
            PrintProgressPanel *panel = PrintProgressPanel::current();
            ASSERT_NE(preview, nullptr);
            ASSERT_TRUE(panel && panel->isVisible());
            const QRect dialog(preview->mapTo(host.get(), QPoint(0, 0)), preview->size());
            EXPECT_FALSE(panel->geometry().intersects(dialog))
                << "panel " << panel->geometry().x() << "," << panel->geometry().y() << " "
                << panel->geometry().width() << "x" << panel->geometry().height();
            EXPECT_TRUE(host->rect().contains(panel->geometry()));

            const QList<PrintProgressPanel::Shown> lines = panel->shown();
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto &shown) { return shown.id == job; });
            ASSERT_NE(line, lines.end());
            ASSERT_NE(line->cancel, nullptr);
            EXPECT_TRUE(within(reached(line->cancel), line->cancel)) << "the job's Cancel is in reach";
            const PreviewPageBar *pager = preview->rightBar()->pageBar();
            EXPECT_TRUE(within(reached(pager), pager)) << "the preview's pager is in reach";
            const QWidget *print = preview->leftBar()->printButton();
            ASSERT_NE(print, nullptr);
            EXPECT_TRUE(within(reached(print), print)) << "the preview's Print button is in reach";

            dismissPreviewTemplateDialog();
            progress.end(job, PrintOutcome::cancelled());
            progress.forget(job);
            settle();
        }
    }
}

TEST_F(ProgressPanelPlace, AToastIsNotCoveredByThePanelAndThePanelGoesBackOnceItHasGone)
{
    // The print road says "Print failed" by a toast the moment a job fails, while the panel shows the job's
    // last line: both are read whole, whether the toast comes first or the job.
    host->resize(1250, 700);
    settle();
    for (const bool toastFirst : {false, true}) {
        SCOPED_TRACE(toastFirst ? "toast first" : "job first");
        int job = 0;
        const auto startJob = [&] {
            job = progress.begin([] {});
            progress.shape(job, PrintOutcome::Unit::label, 200, 200);
            progress.step(job, 2, PrintProgress::printingText(PrintOutcome::Unit::label, 3, 200));
            settle();
        };
        if (!toastFirst)
            startJob();
        OverlayManager::instance().showToast(QStringLiteral("Print failed"));
        settle();
        if (toastFirst)
            startJob();
        PrintProgressPanel *panel = PrintProgressPanel::current();
        ASSERT_TRUE(panel && panel->isVisible());
        const QRect alone = PrintProgressPanel::placement(
            host->size(), [&](int width) { return panel->heightForWidth(width); }, QRect());

        const QLabel *toast = OverlayManager::instance().toastView()->findChild<QLabel *>();
        ASSERT_NE(toast, nullptr);
        // A toast lets the pointer through, so its words are looked for, not reached.
        const QRect words(toast->mapTo(host.get(), QPoint(0, 0)), toast->size());
        EXPECT_FALSE(panel->geometry().intersects(words)) << "the toast's words are in sight";
        const QList<PrintProgressPanel::Shown> lines = panel->shown();
        ASSERT_FALSE(lines.isEmpty());
        ASSERT_NE(lines.last().cancel, nullptr);
        EXPECT_TRUE(within(reached(lines.last().cancel), lines.last().cancel)) << "the job's Cancel is in reach";

        clock->advance(OverlayManager::kToastMs + OverlayManager::kAnimationMs);
        settle();
        EXPECT_EQ(panel->geometry(), alone) << "back at the window's foot";
        progress.end(job, PrintOutcome::cancelled());
        progress.forget(job);
        settle();
    }
}

} // namespace print_progress_place_test
