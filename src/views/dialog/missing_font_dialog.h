// Asks whether to download the fonts a label uses but this computer lacks, then shows their download.
#pragma once

#include "design/bn_alert_dialog.h"
#include "ostrel/lv_font_family.h"
#include "views/dialog/progress_counter_view.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class MissingFontLogic;
struct MissingFontState;

class MissingFontDialog : public QWidget {
    Q_OBJECT
public:
    // Registers its controller in the service locator while the dialog lives.
    explicit MissingFontDialog(const QList<LvFontFamily> &fonts, QWidget *parent = nullptr);
    ~MissingFontDialog() override;

    MissingFontLogic *logic() const { return logic_; }
    BNAlertDialog *alert() const { return alert_; }
    // The progress view; null while the question shows.
    ProgressCounterView *progress() const { return progress_; }

private:
    void rebuild();

    MissingFontLogic *logic_;
    MissingFontState &state_;
    QPointer<BNAlertDialog> alert_;
    QPointer<ProgressCounterView> progress_;
};
