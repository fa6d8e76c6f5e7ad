// Asks whether to download the fonts a label uses but this computer lacks, then shows their download.
#pragma once

#include "design/bn_alert_dialog.h"
#include "ostrel/lv_font_family.h"
#include "views/dialog/progress_counter_view.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class MissingFontLogic;
class ServiceLocator;
struct MissingFontState;
struct ScreenContext;

class MissingFontDialog : public QWidget {
    Q_OBJECT
public:
    // Registers its controller in the context's locator while the dialog lives; the controller tells its
    // failures on the context's overlay.
    MissingFontDialog(const QList<LvFontFamily> &fonts, const ScreenContext &context, QWidget *parent = nullptr);

    // Puts the dialog's builder into the dialog registry.
    static void installPage(const ScreenContext &context);
    ~MissingFontDialog() override;

    MissingFontLogic *logic() const { return logic_; }
    BNAlertDialog *alert() const { return alert_; }
    // The progress view; null while the question shows.
    ProgressCounterView *progress() const { return progress_; }

private:
    void rebuild();

    ServiceLocator &locator_;
    MissingFontLogic *logic_;
    MissingFontState &state_;
    QPointer<BNAlertDialog> alert_;
    QPointer<ProgressCounterView> progress_;
};
