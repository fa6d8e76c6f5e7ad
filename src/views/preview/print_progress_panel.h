// The small panel at the foot of the window that follows the print jobs: a running job's progress text,
// "i of N", a bar and its Cancel button, then how the job ended for a few seconds. It is no dialog: it
// covers nothing but itself, so the window stays in use while a job runs. A job of one page shows only
// its result.
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class BNButton;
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

    // From now on every followed job shows on the overlay manager's window.
    static void install();
    // The panel on that window, once a job was shown.
    static PrintProgressPanel *current();

    explicit PrintProgressPanel(QWidget *host);

    // Shows the followed jobs as they stand now.
    void follow();

    // What each shown job reads now, newest last: its text and, while it runs with several pages, "i of N".
    struct Shown {
        int id = 0;
        QString text;
        QString count;
        int bar = -1; // the bar's value, -1 without a bar
        BNButton *cancel = nullptr;
    };
    QList<Shown> shown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Row;

    void place();

    QVBoxLayout *rows_;
    QHash<int, Row *> shownRows_;
    // Ended jobs whose result is on its way out.
    QSet<int> leaving_;
};
