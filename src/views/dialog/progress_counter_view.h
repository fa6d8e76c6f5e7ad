// A progress bar with a caption at the left and "done/total" at the right, the done count in the accent
// colour; the body of the dialogs that count work through a list.
#pragma once

#include <QWidget>

class ProgressCounterView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kAccent = 0xFF3370FF;
    static constexpr QRgb kTrack = 0xFFE5E6EB;
    static constexpr int kBarHeight = 6;
    static constexpr int kRowHeight = 20;
    static constexpr int kGap = 10;

    explicit ProgressCounterView(QWidget *parent = nullptr);

    void set(const QString &caption, int done, int total);
    QString caption() const { return caption_; }
    int done() const { return done_; }
    int total() const { return total_; }
    // done / total, 0 for no total, never above 1.
    double fraction() const;
    QString counterText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    int done_ = 0;
    int total_ = 0;
};
