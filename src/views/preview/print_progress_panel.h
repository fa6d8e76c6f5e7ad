// The small panel at the foot of the window that follows the print jobs: a running job's progress text,
// "i of N", a bar and its Cancel button, then how the job ended for a few seconds. It is no dialog: it
// covers nothing but itself, so the window stays in use while a job runs; while a dialog is open it stands
// beside it, so neither covers the other's controls. A job of one page shows only its result.
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class BNButton;
class OverlayManager;
class QLabel;
class QProgressBar;
class QVBoxLayout;

class PrintProgressPanel : public QWidget {
    Q_OBJECT
public:
    // How long a job's result stays.
    static constexpr int kResultMs = 4000;
    static constexpr int kWidth = 400;
    // Above the toasts, which stand 40 pixels over the window's foot.
    static constexpr int kBottomOffset = 96;
    // Beside a dialog: the least width it narrows to, and the room kept to the dialog and the window's sides.
    static constexpr int kMinWidth = 200;
    static constexpr int kMargin = 12;

    // Where the panel stands in a host of hostSize, heightFor giving its height at a width: at the foot,
    // centred (over `toast`, the area of a toast showing there, or an empty rectangle), unless that covers
    // `dialog` (an open dialog's area in the host, or an empty rectangle); then under or over the dialog where
    // it fits whole, else beside it on the side with more room, narrowed to that room, its foot level with the
    // dialog's.
    static QRect placement(const QSize &hostSize, const std::function<int(int)> &heightFor, const QRect &dialog,
                           const QRect &toast = {});

    // From now on every followed job shows on the window of `overlay`.
    static void install(OverlayManager &overlay);
    // The panel on that window, once a job was shown.
    static PrintProgressPanel *current();

    // Stands clear of the dialogs `overlay` opens on host.
    PrintProgressPanel(OverlayManager &overlay, QWidget *host);

    // Shows the followed jobs as they stand now.
    void follow();

    // What each shown job reads now, newest last: its text and, while it runs with several pages, "i of N".
    struct Shown {
        int id = 0;
        QString text;
        QString count;
        int bar = -1; // the bar's value, -1 without a bar
        BNButton *cancel = nullptr;
        // The button that lets a failed job's line go; none while the line goes by itself.
        BNButton *close = nullptr;
    };
    QList<Shown> shown() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Row;

    void place();
    // Follows the newest open dialog on the panel's window, to stand clear of it.
    void watchDialog();

    OverlayManager &overlay_;
    QVBoxLayout *rows_;
    QHash<int, Row *> shownRows_;
    // Ended jobs whose result is on its way out.
    QSet<int> leaving_;
    QPointer<QWidget> dialog_;
};
