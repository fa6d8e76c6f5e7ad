// The automatic split dialog's tool row: reset zoom, the horizontal and vertical spacing pickers, apply to all
// pages and Finish.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;
class BNClick;
class BNSwitch;
class QLabel;

class ImageEditPdfAiMenuBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr QSize kSpaceBoxSize{100, 32};

    struct Actions {
        std::function<void()> onReset;
        // Given the tapped box, so the picker opens below it.
        std::function<void(QWidget *anchor)> onSpaceX;
        std::function<void(QWidget *anchor)> onSpaceY;
        std::function<void()> onUseAll;
        std::function<void()> onFinish;
    };

    explicit ImageEditPdfAiMenuBar(Actions actions, QWidget *parent = nullptr);

    // The spacings as shown in their boxes, and the switch's position.
    void setValues(const QString &spaceX, const QString &spaceY, bool useAll);

    BNButton *resetButton() const { return reset_; }
    BNClick *spaceXBox() const { return spaceXBox_; }
    BNClick *spaceYBox() const { return spaceYBox_; }
    QString spaceXText() const;
    QString spaceYText() const;
    BNSwitch *useAllSwitch() const { return useAll_; }
    BNButton *finishButton() const { return finish_; }

private:
    BNButton *reset_;
    BNClick *spaceXBox_;
    BNClick *spaceYBox_;
    QLabel *spaceX_;
    QLabel *spaceY_;
    BNSwitch *useAll_;
    BNButton *finish_;
};
