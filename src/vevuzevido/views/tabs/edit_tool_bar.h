// The text and arrange tool bar: font, size and style of the selected texts, barcodes and tables,
// alignments, distributions, layer moves, rotations and lock.
#pragma once

#include "ostrel/label_canvas_node.h"
#include "ostrel/lv_font_family.h"
#include "vevuzevido/views/widgets/label_component.h"

#include <QMap>

#include <optional>

class LabelButton;
class LabelFontFamilyDropdown;
class LabelFontSizeDropdown;
class ScrollTabBar;
namespace tab_bar_kit {
class ButtonSlot;
}

class EditToolBar : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kHeight = 35;
    static constexpr int kIconSize = 18;
    static constexpr int kGroupMargin = 17;
    static constexpr int kButtonMargin = 10;
    static constexpr int kLockRightMargin = 20;
    static constexpr double kMinFontSize = 3;
    static constexpr double kMaxFontSize = 300;

    // What the bar shows for a selection.
    struct Shown {
        bool bold = false;
        bool italic = false;
        bool under = false;
        bool through = false;
        bool reverse = false;
        bool lock = false;
        // None when no text, one-dimensional barcode or table is selected.
        std::optional<double> fontSize;
        std::optional<LvFontFamily> fontFamily;
        bool fontFamilyKnown = false;
    };

    explicit EditToolBar(QWidget *parent = nullptr);

    // The top-most selected node among the selected texts, one-dimensional barcodes (when asked for) and
    // tables, or none.
    static LabelNodePtr attributeNode(const MivoraController &controller, bool withBarcodes = true);
    static Shown shown(const MivoraController &controller);
    // Whether the current adapter holds exactly one node that can still move up (down).
    static bool enableForward(const MivoraController &controller);
    static bool enableBackward(const MivoraController &controller);

    // The size and family the drop-downs show (the last found while nothing gives one).
    double textFontSize() const { return lastFontSize_; }
    const std::optional<LvFontFamily> &textFontFamily() const { return lastFontFamily_; }

    // Buttons by their picture name ("ic_style_bold", "ic_layer_lock", ...).
    LabelButton *button(const QString &image) const;
    LabelFontFamilyDropdown *familyDropdown() const { return family_; }
    LabelFontSizeDropdown *sizeDropdown() const { return size_; }

    QSize sizeHint() const override { return {0, kHeight}; }

protected:
    bool rebuild() const override { return true; }
    void retranslate() override;
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeStrip();
    void pickFamily(const LvFontFamily &font);
    void toggleLock();

    double lastFontSize_ = kMinFontSize;
    std::optional<LvFontFamily> lastFontFamily_;
    ScrollTabBar *strip_ = nullptr;
    LabelFontFamilyDropdown *family_ = nullptr;
    LabelFontSizeDropdown *size_ = nullptr;
    QMap<QString, tab_bar_kit::ButtonSlot *> slots_;
};
