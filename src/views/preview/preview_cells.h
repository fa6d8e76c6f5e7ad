// The small stateless option rows of a print preview's left column: printer, direction, mirror, the
// two-colour switch and the collate check box, plus the printer label the editor's bottom bar shows.
// Each is rebuilt by its owner with fresh values.
#pragma once

#include <QWidget>

#include <functional>

// The 56-pixel height every option row of the left column has.
constexpr int kPreviewCellHeight = 56;

class CurrentPrinter;

class PreviewPrinterCell : public QWidget {
    Q_OBJECT
public:
    // `bluetooth`: the printer is a connected Bluetooth one (PreviewPrinterContent::showsBluetooth).
    PreviewPrinterCell(const QString &printerName, bool printerUsable, bool bluetooth, std::function<void()> onChoosePrinter,
                       std::function<void()> onPrinterSettings, std::function<void()> onDebug = {},
                       QWidget *parent = nullptr);

    // The bordered button beside the name, or, where the row has no room for both, the link in the heading.
    QWidget *settingsButton() const { return link_->isVisibleTo(this) ? link_ : settings_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int kRowSpacing = 10;
    bool usable_;
    QWidget *name_;
    QWidget *settings_;
    QWidget *link_;
};

// The current printer's name with the Bluetooth mark and the drop-down arrow; the host handles the tap.
// The printer's shown name, following each change of the printer.
class PreviewPrinterContent : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPrinterContent(const CurrentPrinter &printer, QWidget *parent = nullptr);
    // Whether the Bluetooth mark is shown: a Bluetooth printer that is connected.
    static bool showsBluetooth(const CurrentPrinter &printer);
    // Room for the shown name, and at least for the hint that stands for a missing printer, which may take
    // the name's place at any time and is a caption that reads whole.
    QSize sizeHint() const override;

private:
    void showName(const QString &name, bool bluetooth);

    QWidget *name_ = nullptr;
};

class PreviewDirectionCell : public QWidget {
    Q_OBJECT
public:
    PreviewDirectionCell(int value, std::function<void(int)> onChanged, QWidget *parent = nullptr);
};

class PreviewMirrorCell : public QWidget {
    Q_OBJECT
public:
    PreviewMirrorCell(int value, std::function<void(int)> onChanged, QWidget *parent = nullptr);
    // "ic_flip_horizontal_s.png" for the selected entry, "ic_flip_horizontal.png" otherwise.
    static QString imageName(int mirror, bool selected);
};

class PreviewSwitchCell : public QWidget {
    Q_OBJECT
public:
    PreviewSwitchCell(const QString &title, bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
};

class PreviewCheckBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    PreviewCheckBox(const QString &label, bool ticked, std::function<void()> onTap, QWidget *parent = nullptr);
};

namespace preview_cells {

// The grey heading over a cell's control.
QWidget *heading(const QString &text);
// A picture from "assets/images/" at the given size.
QWidget *picture(const QString &name, QSize size);

} // namespace preview_cells
