// The cells of the PDF settings column: the open file, the label size kind, the size, the columns, the
// print effect and the water mark. Each takes its values and callbacks from the column that builds it;
// the size and column cells outlive a rebuild, so a field being typed in is never replaced.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class BNButton;
class BNSegmentedControl;
class BNTextController;
class DeviceSetPickBox;
class HomePdfSettingBean;
class PdfSlider;
class TemplateCustomNumberCell;

class PdfAddButton : public QWidget {
    Q_OBJECT
public:
    // An empty file name shows the pick button; otherwise the name with a choose button beside the caption.
    PdfAddButton(const QString &fileName, std::function<void()> onAddFile, QWidget *parent = nullptr);

    // The pick button while no file is open, else the choose button and the file name's box.
    BNButton *pickButton() const { return pick_; }
    BNButton *chooseButton() const { return choose_; }
    QWidget *nameBox() const { return name_; }

private:
    BNButton *pick_ = nullptr;
    BNButton *choose_ = nullptr;
    QWidget *name_ = nullptr;
};

class PdfTypeCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKindWidth = 100;
    static constexpr int kBoxHeight = 32;

    // sizeText is shown in the second box, which only the common-size kind has.
    PdfTypeCell(const QString &kindName, bool isCommon, const QString &sizeText,
                std::function<void(QWidget *)> onCustom, std::function<void(QWidget *)> onCustomSize,
                QWidget *parent = nullptr);

    DeviceSetPickBox *kindBox() const { return kind_; }
    DeviceSetPickBox *sizeBox() const { return size_; }

private:
    DeviceSetPickBox *kind_;
    DeviceSetPickBox *size_ = nullptr;
};

class PdfSizeCell : public QWidget {
    Q_OBJECT
public:
    // Whole millimetres 10 to 999, or inches with two decimals over the same span.
    static constexpr int kMinMm = 10;
    static constexpr int kMaxMm = 999;

    PdfSizeCell(bool isInch, BNTextController *width, BNTextController *height, QWidget *parent = nullptr);

    bool isInch() const { return isInch_; }
    bool holds(BNTextController *width, BNTextController *height) const;
    // Heard after a step or when a field is left.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // Before the cell goes: its fields no longer correct or report anything when they lose the focus.
    void detach();
    TemplateCustomNumberCell *widthCell() const { return width_; }
    TemplateCustomNumberCell *heightCell() const { return height_; }

private:
    bool isInch_;
    QPointer<BNTextController> widthText_;
    QPointer<BNTextController> heightText_;
    std::function<void()> onChange_;
    TemplateCustomNumberCell *width_;
    TemplateCustomNumberCell *height_;
};

class PdfColumnCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 10;
    static constexpr int kMaxGapMm = 10;

    PdfColumnCell(bool isInch, BNTextController *columns, BNTextController *gap, QWidget *parent = nullptr);

    bool isInch() const { return isInch_; }
    bool holds(BNTextController *columns, BNTextController *gap) const;
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void detach();
    // Shows the gap cell while the column count reads 2 or more.
    void refresh();
    TemplateCustomNumberCell *columnCell() const { return columns_; }
    TemplateCustomNumberCell *gapCell() const { return gap_; }

private:
    bool isInch_;
    QPointer<BNTextController> columnsText_;
    QPointer<BNTextController> gapText_;
    std::function<void()> onChange_;
    TemplateCustomNumberCell *columns_;
    TemplateCustomNumberCell *gap_;
};

class PdfSettingPrintCell : public QWidget {
    Q_OBJECT
public:
    // The effects in the order the control shows them: the page as it is, black and white, dither.
    static const QList<int> &effects();

    PdfSettingPrintCell(HomePdfSettingBean *setting, std::function<void(int)> onPrintIndex,
                        std::function<void(double)> onPrintBlackValue, QWidget *parent = nullptr);

    BNSegmentedControl *control() const { return control_; }
    // The threshold slider, shown for black and white only.
    PdfSlider *slider() const { return slider_; }

private:
    BNSegmentedControl *control_;
    PdfSlider *slider_ = nullptr;
};

struct PdfWaterCallbacks {
    std::function<void()> onWaterDelete;
    std::function<void()> onWaterImageTap;
    std::function<void()> onWaterTextTap;
    std::function<void(double)> onWaterValue;
};

class PdfSettingWaterCell : public QWidget {
    Q_OBJECT
public:
    PdfSettingWaterCell(HomePdfSettingBean *setting, PdfWaterCallbacks callbacks, QWidget *parent = nullptr);

    BNSegmentedControl *control() const { return control_; }
    // The opacity slider, shown while a water-mark kind is chosen.
    PdfSlider *slider() const { return slider_; }

private:
    BNSegmentedControl *control_;
    PdfSlider *slider_ = nullptr;
};
