#include "views/dialog/deal_images_dialog.h"

#include "app/utils/app_events.h"
#include "design/bn_alert_dialog.h"
#include "design/design_translation.h"
#include "views/dialog/progress_counter_view.h"

#include <QVBoxLayout>

DealImagesDialog::DealImagesDialog(int count, int total, std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_count(count), m_total(total), m_progress(new ProgressCounterView)
{
    BNAlertOptions options;
    options.dismissAfterClick = false;
    options.hidePositive = true;
    m_alert = new BNAlertDialog(
        m_progress, DesignTranslation::tr(DesignTranslation::kCancel),
        [onCancel = std::move(onCancel)](QWidget *) {
            if (onCancel)
                onCancel();
        },
        DesignTranslation::tr(QStringLiteral("hint_file_dealing")), options);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_alert);
    const QString caption = DesignTranslation::tr(QStringLiteral("generic_dealing"));
    m_progress->set(caption, m_count, m_total);
    // The subscription ends with the dialog.
    m_changes = eventBus().on<DealImagesChangeEvent>([this, caption](const DealImagesChangeEvent &) {
        ++m_count;
        m_progress->set(caption, m_count, m_total);
    });
}
