// The developer's print debug dialog: the switch for logging printer communication and the folder where
// the print library writes its debug output, copied with a click.
#pragma once

#include "app/utils/cache/screen_settings.h"

#include <QWidget>

class BNDialogTitleBar;
class QLabel;

class PrintDebugDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kTooltipWaitMs = 800;

    explicit PrintDebugDialog(const ScreenSettings &settings, QWidget *parent = nullptr);

    bool saveLog() const { return saveLog_; }
    // Inverts the switch and stores it for the settings and the next print job.
    void toggle();
    // Copies the debug folder, when there is one, and says so.
    void copyPath();

    QLabel *checkBox() const { return check_; }
    QLabel *pathLabel() const { return path_; }

private:
    void drawCheck();

    Setting<SettingForm::flag> saveLogSetting_;
    bool saveLog_;
    QLabel *check_;
    QLabel *path_;
};
