// The strip of data-row thumbnails under the canvas: paged by buttons or by dragging, a click shows a row.
#pragma once

#include "canvas/change_notifier.h"
#include "vevuzevido/views/variable/storages_grid_layout.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class LabelButton;
class MivoraController;
class QLabel;
class QVariantAnimation;
class VariableStoragesItem;

class VariableStoragesBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 190;
    static constexpr int kPageTextTop = 15;
    static constexpr int kPageTextHeight = 40;
    static constexpr int kButtonWidth = 48;
    static constexpr int kBottomGap = 5;
    static constexpr int kButtonIconSize = 24;
    // Page animation before the grid has a width.
    static constexpr int kDefaultPageAnimationMs = 300;
    // Thumbnails this far outside the grid are kept built, so a page turn shows them at once.
    static constexpr double kCacheExtent = 250;

    // The bar makes itself reachable through the controller's variableStoragesBar while it exists.
    explicit VariableStoragesBar(MivoraController *controller, QWidget *parent = nullptr);
    ~VariableStoragesBar() override;

    // The full available width by 190.
    static QSize size(int availableWidth) { return {availableWidth, kHeight}; }
    QSize sizeHint() const override;

    // Every thumbnail is rebuilt from the label when it is next built.
    void updateStorages();
    // Builds the thumbnails in view again, taking the row documents and the current row as they are now.
    void rebuild();
    // Animates to the next (true) or previous page.
    void movePage(bool next);
    // How long a page turn takes for a grid of `gridWidth` pixels (none before the first layout).
    static int movePageDurationMs(std::optional<double> gridWidth);

    MivoraController *controller() const { return controller_; }
    const QSet<int> &updateStoragesTags() const { return updateStoragesTags_; }
    // The thumbnails built now, by row index.
    const QHash<int, VariableStoragesItem *> &items() const { return items_; }
    QString pageText() const;
    QWidget *grid() const { return grid_; }
    LabelButton *previousButton() const { return previous_; }
    LabelButton *nextButton() const { return next_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeParts();
    void updatePageText();
    void animateToPage(double page, int durationMs);
    void dragTo(double x);
    void endDrag(double x);

    QPointer<MivoraController> controller_;
    QSet<int> updateStoragesTags_;
    std::optional<QSizeF> gridSize_;
    ChangeNotifier::ListenerId pageListener_ = 0;
    QHash<int, VariableStoragesItem *> items_;
    QLabel *pageText_ = nullptr;
    LabelButton *previous_ = nullptr;
    LabelButton *next_ = nullptr;
    QWidget *grid_ = nullptr;
    QVariantAnimation *animation_ = nullptr;
    bool firstShown_ = false;
    bool rebuilding_ = false;
    // Dragging the grid: where the press was and the page at that moment.
    std::optional<double> dragStartX_;
    double dragStartPage_ = 0;
    bool dragMoved_ = false;
};
