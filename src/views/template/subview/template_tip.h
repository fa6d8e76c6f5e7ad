// The warning strip shown over a list when the cloud has no free document slot.
#pragma once

#include <QWidget>

class QLabel;

class TemplateTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr QRgb kFill = 0xFFFFF7E6;
    static constexpr QRgb kTextColor = 0xFFFFAA34;

    explicit TemplateTip(QWidget *parent = nullptr);

    QLabel *textLabel() const { return text_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *text_;
};
