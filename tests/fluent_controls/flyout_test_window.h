// A shown window with one flyout target in it, shared by the flyout and menu tests.
#pragma once

#include "fluent_controls/custom_flyout_target_builder.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

class FlyoutTestWindow {
public:
    explicit FlyoutTestWindow(CustomFlyoutTargetBuilder::Options options = {}, QPoint targetPos = {100, 100})
    {
        window.resize(800, 600);
        target = new CustomFlyoutTargetBuilder(
            [this](CustomFlyoutTargetBuilder &) {
                ++builds;
                return new QLabel(QStringLiteral("target"));
            },
            std::move(options), &window);
        target->setGeometry(QRect(targetPos, QSize(120, 32)));
        window.show();
        QApplication::processEvents();
    }

    FlyoutOverlay *overlay() const { return target->controller()->overlay(); }
    FluentMenuFlyout *menu() const { return overlay() ? qobject_cast<FluentMenuFlyout *>(overlay()->content()) : nullptr; }

    // Moves the pointer onto a widget of the flyout, given in that widget's coordinates.
    static void hover(QWidget *widget, QPoint pos = {-1, -1})
    {
        QTest::mouseMove(widget, pos == QPoint(-1, -1) ? widget->rect().center() : pos);
        QApplication::processEvents();
    }

    QWidget window;
    CustomFlyoutTargetBuilder *target = nullptr;
    int builds = 0;
};
