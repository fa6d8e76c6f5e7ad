// The crop and grid-split dialog's tool row: reset and quarter turns, the two line counts, apply to all
// pages and Finish.
#pragma once

#include "views/image/edit/image_edit_menu_bar.h"

#include <QWidget>

#include <functional>

class BNButton;
class BNSwitch;
class BNTextController;
class ImageEditPdfNumCell;

// A view over state held elsewhere: the counts sit in the text controllers and the apply-to-all
// choice with the owner, which sends it back through setUseAll.
class ImageEditPdfMenuBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    // The page fills this struct by position, so a reordered or inserted field would connect
    // buttons to the wrong actions without a compile error.
    struct Actions {
        std::function<void()> onReset;
        std::function<void()> onRotateRight;
        std::function<void()> onRotateLeft;
        // A count was typed or stepped.
        std::function<void()> onCountChanged;
        // Carries no value; the receiver has to work out the new choice from its own state.
        std::function<void()> onUseAll;
        std::function<void()> onFinish;
    };

    // The controllers must be the ones the owner reads its counts from, since the row offers no
    // other way to get them.
    ImageEditPdfMenuBar(BNTextController *horizontal, BNTextController *vertical, bool useAll, Actions actions,
                        QWidget *parent = nullptr);

    void setUseAll(bool useAll);

    BNButton *resetButton() const { return turns_.reset; }
    BNButton *rotateRightButton() const { return turns_.right; }
    BNButton *rotateLeftButton() const { return turns_.left; }
    ImageEditPdfNumCell *horizontalCell() const { return horizontal_; }
    ImageEditPdfNumCell *verticalCell() const { return vertical_; }
    BNSwitch *useAllSwitch() const { return useAll_; }
    BNButton *finishButton() const { return finish_; }

private:
    ImageEditMenuBar::TurnButtons turns_;
    ImageEditPdfNumCell *horizontal_;
    ImageEditPdfNumCell *vertical_;
    BNSwitch *useAll_;
    BNButton *finish_;
};
