// Announces a new release: its version, the running one, the release notes and the download button;
// a forced update offers no way to stay on the running version.
#pragma once

#include <QWidget>

class BNDialogActionBar;
class QLabel;
class QScrollArea;

class UpdateDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kNotesMaxHeight = 200;
    static constexpr int kScrollBarThickness = 2;

    UpdateDialog(const QString &version, const QString &notes, const QString &link, bool forced,
                 QWidget *parent = nullptr);

    // Opens the download link (web addresses only), then closes unless the update is forced.
    void onDownload();

    BNDialogActionBar *actionBar() const { return actions_; }
    QLabel *titleLabel() const { return title_; }
    QScrollArea *notesBox() const { return notesBox_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString link_;
    bool forced_;
    QLabel *title_;
    QScrollArea *notesBox_;
    BNDialogActionBar *actions_;
};
