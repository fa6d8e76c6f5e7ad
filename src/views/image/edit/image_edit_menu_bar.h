// The crop dialog's tool row: reset, quarter turn right, quarter turn left and, at the right end, Finish.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;
class QHBoxLayout;

class ImageEditMenuBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    struct Actions {
        std::function<void()> onReset;
        std::function<void()> onRotateRight;
        std::function<void()> onRotateLeft;
        std::function<void()> onFinish;
    };

    explicit ImageEditMenuBar(Actions actions, QWidget *parent = nullptr);

    // The row's pieces, shared with the PDF page editors' rows so all image editors look alike.
    static BNButton *iconButton(const char *asset, std::function<void()> onTap, QSize iconSize = {20, 20},
                                QSize size = {32, 32});
    static BNButton *finishButton(std::function<void()> onTap);
    // Gives `bar` the rows' height and lays out its row with their margins and spacing.
    static QHBoxLayout *toolRow(QWidget *bar);
    struct TurnButtons {
        BNButton *reset;
        BNButton *right;
        BNButton *left;
    };
    // Adds reset, a quarter turn right and one left to the row.
    static TurnButtons addTurnButtons(QHBoxLayout *row, std::function<void()> onReset,
                                      std::function<void()> onRotateRight, std::function<void()> onRotateLeft);

    BNButton *resetButton() const { return turns_.reset; }
    BNButton *rotateRightButton() const { return turns_.right; }
    BNButton *rotateLeftButton() const { return turns_.left; }
    BNButton *finishButton() const { return finish_; }

private:
    TurnButtons turns_;
    BNButton *finish_;
};
