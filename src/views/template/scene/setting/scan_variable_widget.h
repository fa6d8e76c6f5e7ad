// One row of the scan settings dialog: the scanner check box, the variable's name and either the note that
// the scanner fills it or the field for its fixed value.
#pragma once

#include <QWidget>

class BNButton;
class BNTextController;
class BNTextField;
class QHBoxLayout;
class QLabel;
class ScanSettingUtil;

class ScanVariableWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    ScanVariableWidget(ScanSettingUtil *util, int index, QWidget *parent = nullptr);

    // Shows the row's current choice; the field takes the row's text only when the two differ.
    void rebuild();

    BNButton *checkButton() const { return check_; }
    BNTextField *field() const { return field_; }
    // The grey box shown while the scanner fills the variable.
    QLabel *scanBox() const { return scanBox_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFocusChange();
    void paintFieldFrame();

    ScanSettingUtil *util_;
    int index_;
    QHBoxLayout *row_;
    BNButton *check_ = nullptr;
    QLabel *name_;
    BNTextController *text_;
    QWidget *fieldFrame_;
    BNTextField *field_;
    QLabel *scanBox_;
};
