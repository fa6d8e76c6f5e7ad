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

    BNButton *resetButton() const { return m_reset; }
    BNButton *rotateRightButton() const { return m_right; }
    BNButton *rotateLeftButton() const { return m_left; }
    BNButton *finishButton() const { return m_finish; }

private:
    BNButton *m_reset;
    BNButton *m_right;
    BNButton *m_left;
    BNButton *m_finish;
};
