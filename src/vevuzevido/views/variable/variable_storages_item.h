// One thumbnail of the data-row bar: the row's label drawn through an editor controller of its own, the row
// number, and a click that shows the row on the canvas.
#pragma once

#include "label_document/entity/label_template_storage.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class LabelVariableCanvas;
class QLabel;
class MivoraController;

class VariableStoragesItem : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb kCurrentBorderColor = 0xFF3370FF;
    static constexpr QRgb kBorderColor = 0xFF999999;
    static constexpr int kCurrentBorderWidth = 2;
    static constexpr int kBorderWidth = 1;

    // `editor` is the label's controller; the thumbnail shows its own copy of `storage`.
    VariableStoragesItem(MivoraController *editor, int index, LabelTemplateStoragePtr storage, QWidget *parent = nullptr);
    ~VariableStoragesItem() override;

    // A rebuild: with `stale` the thumbnail shows the new row document, otherwise it keeps what it shows.
    void rebuild(int index, const LabelTemplateStoragePtr &storage, bool stale);

    int index() const { return index_; }
    // The row shown on the label's canvas.
    int storagesIndex() const;
    bool isCurrent() const { return storagesIndex() == index_; }
    // The controller this thumbnail draws.
    MivoraController *itemController() const { return itemController_.get(); }
    LabelVariableCanvas *canvas() const { return canvas_; }
    QLabel *badge() const { return badge_; }

    // Shows this row on the canvas unless it is already there.
    void onTap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCanvas();

    QPointer<MivoraController> editor_;
    int index_;
    std::unique_ptr<MivoraController> itemController_;
    LabelVariableCanvas *canvas_ = nullptr;
    QLabel *badge_ = nullptr;
    // Whether the frame is drawn as the row on the canvas.
    bool shownCurrent_ = false;
};
