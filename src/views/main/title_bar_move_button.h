// The strip along the window's top that moves the window; a double click maximises it and never restores.
#pragma once

#include <QWidget>

class TitleBarMoveButton : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kColor = 0xFFF2F3F5;

    explicit TitleBarMoveButton(QWidget *parent = nullptr);

    // What a press and a double click on the strip do; the window's tab header hands on the presses on
    // its empty parts.
    void startMove();
    void maximize();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
