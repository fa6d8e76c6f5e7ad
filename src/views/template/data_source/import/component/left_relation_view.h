// The import dialog's left column: the live preview of the label and the list of the sheet's columns with
// their tick, binding mark and binding or conversion menu.
#pragma once

#include "design/bn_style.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BNButton;
class BNCheckbox;
class CustomFlyoutTargetBuilder;
class ImportDataSourceLogic;
class LabelVariableCanvas;
class MivoraController;
class QLabel;
class QVBoxLayout;
struct TableHeadData;

class LeftRelationView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPreviewHeight = 264;
    static constexpr int kPreviewGap = 8;
    static constexpr int kMarkWidth = 36;
    static constexpr int kMarkSide = 16;
    static constexpr int kClearSide = 12;

    explicit LeftRelationView(ImportDataSourceLogic *logic, QWidget *parent = nullptr);

    void rebuild();

    // The parts of one column's row, for the tests and the gallery.
    struct Row {
        BNCheckbox *checkbox = nullptr;
        QLabel *title = nullptr;
        QLabel *bindingMark = nullptr;
        CustomFlyoutTargetBuilder *menuTarget = nullptr;
        BNButton *menuButton = nullptr;
        BNButton *clearButton = nullptr;
    };
    LabelVariableCanvas *preview() const { return preview_; }
    BNCheckbox *headCheckbox() const { return headBox_; }
    QLabel *secondCaption() const { return secondCaption_; }
    const QList<Row> &rows() const { return rows_; }

private:
    QWidget *buildListHead();
    QWidget *buildListItem(int position, const TableHeadData &head);
    // A check box followed by its text; a press on either toggles it.
    QWidget *buildSelectButton(std::optional<bool> value, const QString &text, std::function<void()> onPressed,
                               bool disabled, const BNTextStyle &textStyle, bool tristate, BNCheckbox **box,
                               QLabel **label);

    ImportDataSourceLogic *logic_;
    QVBoxLayout *column_;
    QWidget *previewSlot_;
    LabelVariableCanvas *preview_ = nullptr;
    QPointer<MivoraController> previewController_;
    QWidget *list_ = nullptr;
    QVBoxLayout *listColumn_ = nullptr;
    BNCheckbox *headBox_ = nullptr;
    QLabel *secondCaption_ = nullptr;
    QList<Row> rows_;
};
