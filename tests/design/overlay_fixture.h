// A shown host window with the overlay manager on it, a fake clock and helpers to click where a user would.
#pragma once

#include "design/overlay_manager.h"
#include "fake_design_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

class OverlayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        host->show();
        OverlayManager::instance().setHost(host.get());
    }
    void TearDown() override
    {
        OverlayManager::instance().setHost(nullptr);
        host.reset();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Clicks the deepest widget under a point of the host, as a pointer would.
    void clickAt(QPoint pos)
    {
        QWidget *target = host->childAt(pos);
        if (!target)
            target = host.get();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(host.get(), pos));
        settle();
    }
    static void click(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    OverlayManager &overlays() { return OverlayManager::instance(); }

    ScopedFakeClock clock;
    std::unique_ptr<QWidget> host;
};
