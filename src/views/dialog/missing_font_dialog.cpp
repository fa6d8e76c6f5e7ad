#include "views/dialog/missing_font_dialog.h"

#include "app/utils/service_locator.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_alert_message_widget.h"
#include "design/design_translation.h"
#include "views/dialog/missing_font_logic.h"
#include "views/dialog/progress_counter_view.h"

#include <QVBoxLayout>

namespace {

QString translated(const char *key)
{
    return DesignTranslation::tr(QString::fromLatin1(key));
}

} // namespace

MissingFontDialog::MissingFontDialog(const QList<LvFontFamily> &fonts, QWidget *parent)
    : QWidget(parent), m_logic(new MissingFontLogic(fonts, this)), m_state(m_logic->state())
{
    // The dialog owns its controller, so a second dialog that takes the registry entry never pulls it away.
    ServiceLocator::instance().put(m_logic);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_logic, &MissingFontLogic::updateUI, this, &MissingFontDialog::rebuild);
    rebuild();
}

MissingFontDialog::~MissingFontDialog()
{
    // A newer dialog may have registered its own controller meanwhile; only ours goes.
    if (ServiceLocator::instance().find<MissingFontLogic>() == m_logic)
        ServiceLocator::instance().remove<MissingFontLogic>();
}

void MissingFontDialog::rebuild()
{
    // Rebuilt while one of the old alert's buttons may still be running its handler.
    if (m_alert) {
        m_alert->hide();
        m_alert->deleteLater();
    }
    m_progress = nullptr;
    BNAlertOptions options;
    options.dismissAfterClick = false;
    MissingFontLogic *logic = m_logic;
    if (!m_state.downloading) {
        options.positiveText = translated("generic_download");
        options.onPositive = [logic](QWidget *) { logic->onDownload(); };
        const QString message = QString::number(m_state.fonts.size()) + QLatin1Char(' ') + translated("dialog_missing_font");
        m_alert = new BNAlertDialog(new BNAlertMessageWidget(message), translated("generic_cancel"),
                                    [logic](QWidget *) { logic->onCancel(); }, translated("hint_missing_font"), options);
    } else {
        options.hidePositive = true;
        m_progress = new ProgressCounterView;
        const QString current = m_state.current ? m_state.current->name : QString();
        m_progress->set(translated("generic_downloading") + QLatin1Char(' ') + current, m_state.doneCount(),
                        int(m_state.fonts.size()));
        m_alert = new BNAlertDialog(m_progress, translated("generic_cancel"), [logic](QWidget *) { logic->onDownloadCancel(); },
                                    translated("hint_downloading_fonts"), options);
    }
    layout()->addWidget(m_alert);
}
