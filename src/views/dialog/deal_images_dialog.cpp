/*
 * Puts a progress counter into an alert with a single cancel action and advances it from bus
 * events. The starting count and total come from the caller; after that each DealImagesChangeEvent
 * adds one and refreshes the display.
 */
#include "views/dialog/deal_images_dialog.h"

#include "app/utils/app_events.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_button.h"
#include "design/design_translation.h"
#include "design/dialog_keys.h"
#include "views/dialog/progress_counter_view.h"

#include <QVBoxLayout>

DealImagesDialog::DealImagesDialog(int count, int total, std::function<void()> onCancel, EventBus &bus, QWidget *parent)
    : QWidget(parent), count_(count), total_(total), progress_(new ProgressCounterView)
{
    BNAlertOptions options;
    options.dismissAfterClick = false;
    options.hidePositive = true;
    alert_ = new BNAlertDialog(
        progress_, DesignTranslation::tr(DesignTranslation::kCancel),
        [onCancel = std::move(onCancel)](QWidget *) {
            if (onCancel)
                onCancel();
        },
        DesignTranslation::tr(QStringLiteral("hint_file_dealing")), options);
    // Escape is the cancel button, which stops the work, not the title bar's plain close.
    BNButton *cancel = alert_->actionBar()->negativeButton();
    // The key reuses the button's own tap handler, so the key and a click take the same path to
    // onCancel.
    DialogKeys::set(cancel, DialogKeys::Key::cancel, cancel->options().onTap);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(alert_);
    const QString caption = DesignTranslation::tr(QStringLiteral("generic_dealing"));
    progress_->set(caption, count_, total_);
    // The subscription ends with the dialog.
    changes_ = bus.on<DealImagesChangeEvent>([this, caption](const DealImagesChangeEvent &) {
        // The event's content is not read: its arrival alone counts as one image, so 3 of 10
        // becomes 4 of 10.
        ++count_;
        progress_->set(caption, count_, total_);
    });
}
