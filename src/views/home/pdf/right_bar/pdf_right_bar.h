// The settings column on the right of the PDF pane: the open file and, once the document has pages, the
// label size, columns, print effect, water mark and the Print button. It keeps no state of its own: the
// owner applies fresh values and callbacks after every change.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;
class BNTextController;
class HomePdfSettingBean;
class PdfAddButton;
class PdfColumnCell;
class PdfPageUtil;
class PdfSettingPrintCell;
class PdfSettingWaterCell;
class PdfSizeCell;
class PdfTypeCell;
class QVBoxLayout;

struct PdfRightBarArgs {
    BNTextController *widthController = nullptr;
    BNTextController *heightController = nullptr;
    BNTextController *columnController = nullptr;
    BNTextController *columnGapController = nullptr;
    // The sliders write into its slider records while they are dragged.
    HomePdfSettingBean *setting = nullptr;
    bool hasPages = false;
    QString fileName;
    // The translated name of the size kind, and whether it is the common-size kind.
    QString sizeName;
    bool isCommonSize = false;
    bool isInch = false;

    std::function<void()> onAddFile;
    // The pickers anchor at the box that was tapped.
    std::function<void(QWidget *)> onCustom;
    std::function<void(QWidget *)> onCustomSize;
    std::function<void()> onChangeSize;
    std::function<void()> onColumnChange;
    std::function<void(int)> onPrintIndex;
    std::function<void(double)> onPrintBlackValue;
    std::function<void()> onWaterDelete;
    std::function<void()> onWaterImageTap;
    std::function<void()> onWaterTextTap;
    std::function<void(double)> onWaterValue;
    std::function<void()> onSend;
};

class PdfRightBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr QRgb kBorderColor = 0xFFE5E6EB;

    explicit PdfRightBar(const PdfRightBarArgs &args, QWidget *parent = nullptr);
    // The column of the PDF page's controller; the screen calls apply(util) from its rebuild.
    explicit PdfRightBar(PdfPageUtil &util, QWidget *parent = nullptr);
    ~PdfRightBar() override;

    void apply(const PdfRightBarArgs &args);
    void apply(PdfPageUtil &util);
    // The controller's values, each control bound to its operation; pickers and dialogs anchor at context.
    static PdfRightBarArgs argsOf(PdfPageUtil &util, QWidget *context);

    // The common size's box text: the two size fields' texts and the unit's name, "76*100mm".
    static QString sizeText(const PdfRightBarArgs &args);

    PdfAddButton *addButton() const { return add_; }
    // None while the document has no pages.
    PdfTypeCell *typeCell() const { return type_; }
    PdfSizeCell *sizeCell() const { return size_; }
    PdfColumnCell *columnCell() const { return column_; }
    PdfSettingPrintCell *printCell() const { return print_; }
    PdfSettingWaterCell *waterCell() const { return water_; }
    BNButton *printButton() const { return send_; }
    // Whether the settings below the file cell are shown.
    bool showsSettings() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Puts a freshly built cell into its row in place of the one before it.
    template <class Cell>
    Cell *place(int row, Cell *cell);
    void placeNumberCells(const PdfRightBarArgs &args);

    QList<QWidget *> rows_;
    // The language the number cells' titles were made in.
    QString language_;
    QWidget *settings_;
    PdfAddButton *add_ = nullptr;
    PdfTypeCell *type_ = nullptr;
    PdfSizeCell *size_ = nullptr;
    PdfColumnCell *column_ = nullptr;
    PdfSettingPrintCell *print_ = nullptr;
    PdfSettingWaterCell *water_ = nullptr;
    BNButton *send_ = nullptr;
};
