// Tells a barcode scanner from a person typing: it watches every key press of the application, keeps
// the characters that arrive less than 100 ms apart and hands them over when Enter ends the run. What a
// scanner types is the scanner's alone: each character is held back until the pause after it shows a
// person typed it (then the focused control gets it), and the Enter that ends a run goes no further.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

class FillScanListener : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kGapMs = 100;

    // Listens from construction until destruction; times come from the kit's clock, which tests replace.
    explicit FillScanListener(std::function<void(const QString &scan)> onScan, QObject *parent = nullptr);
    ~FillScanListener() override;

    // One key press as the application saw it; true when it was the Enter that ended a scanner's run.
    bool keyPressed(int key, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Characters are collected and the Enter follows the last of them as fast as a scanner types.
    bool scannersEnter() const;
    // The held keys go to the focused control, as they would have without the listener.
    void release();

    std::function<void(const QString &)> onScan_;
    QString collected_;
    qint64 lastAt_ = 0;
    bool hasLast_ = false;
    // The Enter whose press ended a scan: its release is the scanner's too.
    int endingKey_ = 0;
    // Key presses and releases of the characters not yet known to be typed by a person.
    std::vector<std::unique_ptr<QKeyEvent>> held_;
    // Counts the characters held, so that only the pause after the last one releases them.
    quint64 heldRun_ = 0;
    bool releasing_ = false;
};
