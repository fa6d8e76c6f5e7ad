#include "views/dialog/missing_font_dialog.h"

#include "app/utils/service_locator.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_alert_message_widget.h"
#include "design/bn_button.h"
#include "design/bn_retire.h"
#include "design/design_translation.h"
#include "design/dialog_keys.h"
#include "views/dialog/missing_font_logic.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/progress_counter_view.h"
#include "views/screen_context.h"

#include <QVBoxLayout>

namespace {

} // namespace

void MissingFontDialog::installPage(const ScreenContext &context)
{
    dialogPages().missingFont = [context](const QList<LvFontFamily> &fonts) { return new MissingFontDialog(fonts, context); };
}

MissingFontDialog::MissingFontDialog(const QList<LvFontFamily> &fonts, const ScreenContext &context, QWidget *parent)
    : QWidget(parent),
      locator_(context.services.locator),
      logic_(new MissingFontLogic(fonts, context.overlay, this)),
      state_(logic_->state())
{
    // The dialog owns its controller, so a second dialog that takes the registry entry never pulls it away.
    locator_.put(logic_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(logic_, &MissingFontLogic::updateUI, this, &MissingFontDialog::rebuild);
    rebuild();
}

MissingFontDialog::~MissingFontDialog()
{
    // A newer dialog may have registered its own controller meanwhile; only ours goes.
    if (locator_.find<MissingFontLogic>() == logic_)
        locator_.remove<MissingFontLogic>();
}

void MissingFontDialog::rebuild()
{
    // Rebuilt while one of the old alert's buttons may still be running its handler.
    BNRetire::later(alert_);
    progress_ = nullptr;
    BNAlertOptions options;
    options.dismissAfterClick = false;
    MissingFontLogic *logic = logic_;
    if (!state_.downloading) {
        options.positiveText = DesignTranslation::tr("generic_download");
        options.onPositive = [logic](QWidget *) { logic->onDownload(); };
        // The count takes the text's own place, where every language reads right for one font as for several.
        const QString message = DesignTranslation::tr("dialog_missing_font").replace(QLatin1String("%s"), QString::number(state_.fonts.size()));
        alert_ = new BNAlertDialog(new BNAlertMessageWidget(message), DesignTranslation::tr("generic_cancel"),
                                    [logic](QWidget *) { logic->onCancel(); }, DesignTranslation::tr("hint_missing_font"), options);
    } else {
        options.hidePositive = true;
        progress_ = new ProgressCounterView;
        const QString current = state_.current ? state_.current->name : QString();
        progress_->set(DesignTranslation::tr("generic_downloading") + QLatin1Char(' ') + current, state_.doneCount(),
                        int(state_.fonts.size()));
        alert_ = new BNAlertDialog(progress_, DesignTranslation::tr("generic_cancel"), [logic](QWidget *) { logic->onDownloadCancel(); },
                                    DesignTranslation::tr("hint_downloading_fonts"), options);
    }
    // Escape is the cancel button, which answers (and stops a download), not the title bar's plain close.
    BNButton *cancel = alert_->actionBar()->negativeButton();
    DialogKeys::set(cancel, DialogKeys::Key::cancel, cancel->options().onTap);
    layout()->addWidget(alert_);
}
