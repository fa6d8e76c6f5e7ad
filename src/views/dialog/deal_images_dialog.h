// The progress of the PDF page's work on many page images, counted from the event bus while it shows.
#pragma once

#include "app/utils/event_bus.h"

#include <QWidget>

#include <functional>

class BNAlertDialog;
class ProgressCounterView;

class DealImagesDialog : public QWidget {
    Q_OBJECT
public:
    // Counts on from `count`; `onCancel` runs on the dialog's Cancel button.
    DealImagesDialog(int count, int total, std::function<void()> onCancel, EventBus &bus, QWidget *parent = nullptr);

    int count() const { return count_; }
    BNAlertDialog *alert() const { return alert_; }
    ProgressCounterView *progress() const { return progress_; }

private:
    int count_;
    int total_;
    BNAlertDialog *alert_;
    ProgressCounterView *progress_;
    EventSubscription changes_;
};
