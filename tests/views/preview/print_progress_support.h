// A fixture with the application's print progress panel, installed once for the test program, and a
// progress model holding no ended job that an earlier test left.
#pragma once

#include "design/overlay_manager.h"
#include "plugins/printer/print_progress.h"
#include "views/preview/print_progress_panel.h"

#include <QList>

namespace preview_test {

template <class Fixture>
class WithPrintProgressPanel : public Fixture {
protected:
    PrintProgress &progress = PrintProgress::instance();

    void SetUp() override
    {
        Fixture::SetUp();
        static const bool installed = [] {
            PrintProgressPanel::install(OverlayManager::instance());
            return true;
        }();
        (void)installed;
        forgetEnded();
    }
    void TearDown() override
    {
        forgetEnded();
        Fixture::TearDown();
    }
    // A running job is kept: forget() lets ended ones go only.
    void forgetEnded()
    {
        for (const PrintProgress::Job &job : QList<PrintProgress::Job>(progress.jobs()))
            progress.forget(job.id);
    }
};

} // namespace preview_test
