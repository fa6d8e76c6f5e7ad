// The crop dialog's tool row: reset, quarter turn right, quarter turn left and, at the right end, Finish.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;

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

    BNButton *resetButton() const { return reset_; }
    BNButton *rotateRightButton() const { return right_; }
    BNButton *rotateLeftButton() const { return left_; }
    BNButton *finishButton() const { return finish_; }

private:
    BNButton *reset_;
    BNButton *right_;
    BNButton *left_;
    BNButton *finish_;
};
