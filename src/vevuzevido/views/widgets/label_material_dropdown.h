// The material and symbol picker of the new-element bar: one tab per host group, a grid of pictures
// per tab; choosing one closes its flyout with what the next canvas click creates.
#pragma once

#include "vevuzevido/entity/mv_material_adapter.h"

#include <QList>
#include <QWidget>

#include <optional>

class LabelButton;
class QScrollArea;
namespace label_material_detail {
class DragPan;
}
class QStackedWidget;

struct LabelMaterialDropdownOptions {
    MivoraController *controller = nullptr;
    MvMaterialAdapter::GroupBuilder groupsLoader = {};
    MvMaterialAdapter::ChildrenBuilder childrenLoader = {};
    // An item was chosen.
    MvMaterialAdapter::SelectionHook onSelected = {};
    // The tab to open on (the group of the last choice); out of range opens the first.
    std::optional<int> initialIndex = {};
};

// One tab's page: the group's items in a grid of square cells, loaded when the page is first shown.
class MaterialDropdownGroupGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kSpacing = 8;
    static constexpr int kPadding = 12;
    static constexpr int kCellPadding = 6;
    static constexpr qreal kCellRadius = 4;
    static constexpr QRgb kCellColor = 0xFFF5F5F6;

    struct Options {
        MivoraController *controller = nullptr;
        MvMaterialAdapter::ChildrenBuilder childrenLoader = {};
        int groupIndex = 0;
        LabelMaterialGroup group = {};
        MvMaterialAdapter::SelectionHook onSelected = {};
    };

    explicit MaterialDropdownGroupGridView(Options options, QWidget *parent = nullptr);

    const QList<LabelMaterialGroupChild> &items() const { return items_; }
    // How often the items were asked for: once per opened picker.
    int loads() const { return loads_; }
    int cellCount() const { return int(cells_.size()); }
    LabelButton *cell(int index) const { return cells_.value(index); }
    // A click on a cell: the item's own tap action when it has one, else the choice.
    void pressItem(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setItems(QList<LabelMaterialGroupChild> items);
    void layoutCells();

    Options options_;
    QList<LabelMaterialGroupChild> items_;
    int loads_ = 0;
    QScrollArea *scroll_;
    label_material_detail::DragPan *pan_;
    QWidget *grid_;
    QList<LabelButton *> cells_;
};

class LabelMaterialDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 320;
    static constexpr int kHeaderHeight = 48;
    static constexpr int kArrowSide = 38;
    static constexpr int kArrowIcon = 16;
    static constexpr int kStripInset = 28;
    static constexpr int kTabPadding = 10;
    static constexpr int kIndicator = 3;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kBorder = 0.5;
    static constexpr QRgb kBorderColor = 0xFFDCDCDC;
    static constexpr QRgb kHeaderLine = 0xFFD8D8D8;
    static constexpr QRgb kAccent = 0xFF3370FF;
    static constexpr QRgb kTabColor = 0xFF555555;

    explicit LabelMaterialDropdown(LabelMaterialDropdownOptions options, QWidget *parent = nullptr);

    // The groups once loaded (empty before).
    const QList<LabelMaterialGroup> &groupDates() const { return groupDates_; }
    bool isLoaded() const { return loaded_; }
    // The current tab; -1 until the groups are loaded.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // The arrows: nothing on the first or last tab.
    void previousTab();
    void nextTab();

    MaterialDropdownGroupGridView *page(int index) const;
    QWidget *tab(int index) const { return tabs_.value(index); }
    LabelButton *previousButton() const { return previous_; }
    LabelButton *nextButton() const { return next_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setGroups(QList<LabelMaterialGroup> groups);
    void choose(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                int childIndex);
    void layoutHeader();

    LabelMaterialDropdownOptions options_;
    QList<LabelMaterialGroup> groupDates_;
    bool loaded_ = false;
    int current_ = -1;
    QWidget *header_ = nullptr;
    QScrollArea *strip_ = nullptr;
    QList<QWidget *> tabs_;
    LabelButton *previous_ = nullptr;
    LabelButton *next_ = nullptr;
    QStackedWidget *pages_ = nullptr;
};
