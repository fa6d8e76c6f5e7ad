// The option column of every print preview: printer, direction, mirror, the serial count, the print range,
// two-colour printing, copies with collation, and the Print button. The owner applies fresh values after
// each change of its state; the number cells stay in place so typing is never interrupted.
#pragma once

#include <QWidget>

#include <functional>

class BNTextController;
class PreviewNumCell;
class PreviewRangeCell;
class QScrollArea;
class QVBoxLayout;

struct PreviewLeftBarArgs {
    int direction = 0;
    int mirror = 0;
    BNTextController *copies = nullptr;
    std::function<void(int)> onDirectionChange;
    std::function<void(int)> onMirrorChange;
    std::function<void()> onPrinterSettings;
    std::function<void()> onChoosePrinter;
    std::function<void()> onPrint;
    QString printerName;
    bool printerUsable = false;
    // A connected Bluetooth printer, shown with its mark.
    bool printerBluetooth = false;
    // Under the printer: the label is wider than its print head and prints smaller; empty for none.
    QString headNotice;

    bool canSend = true;
    bool pinSend = true;
    BNTextController *serialController = nullptr;
    BNTextController *firstController = nullptr;
    BNTextController *lastController = nullptr;
    int rangeIndex = 0;
    int rangeMax = 0;
    bool collate = false;
    bool showRedBlack = false;
    bool redBlack = false;
    std::function<void()> onSerialChange;
    std::function<void(int)> onChangeRange;
    std::function<void()> onNumChange;
    std::function<void()> onCollate;
    std::function<void(bool)> onRedBlackChange;
    std::function<void()> onDebug;
};

class PreviewTemplateLeftBar : public QWidget {
    Q_OBJECT
public:
    explicit PreviewTemplateLeftBar(const PreviewLeftBarArgs &args, QWidget *parent = nullptr);

    void apply(const PreviewLeftBarArgs &args);

    // The range cell shows for a serial count above 1, else for two pages or more.
    static bool showRange(const PreviewLeftBarArgs &args);
    // The collate box: a range is shown, not the current page alone, more than one copy, and not a
    // from-to span of one page.
    static bool showNumCheck(const PreviewLeftBarArgs &args);

    PreviewNumCell *serialCell() const { return serial_; }
    PreviewRangeCell *rangeCell() const { return range_; }
    PreviewNumCell *copiesCell() const { return copies_; }
    // The head-width notice as shown, or empty text.
    QString headNotice() const;
    QWidget *printButton() const { return print_; }
    bool showsRedBlack() const { return redBlack_ != nullptr; }

private:
    // Puts a freshly built stateless cell into its row, or hides the row for none.
    void place(int row, QWidget *cell);

    QList<QWidget *> rows_;
    QWidget *redBlack_ = nullptr;
    QWidget *print_ = nullptr;
    PreviewNumCell *serial_ = nullptr;
    PreviewRangeCell *range_ = nullptr;
    PreviewNumCell *copies_ = nullptr;
    QVBoxLayout *outer_;
};
