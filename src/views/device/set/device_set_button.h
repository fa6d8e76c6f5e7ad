// A button row of the printer settings, its button under the pick boxes.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;

class DeviceSetButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 42;
    static constexpr QRgb kBlue = 0xFF3370FF;

    DeviceSetButton(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);

    BNButton *button() const { return button_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BNButton *button_;
};
