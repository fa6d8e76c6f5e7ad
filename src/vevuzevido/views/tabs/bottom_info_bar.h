// The bar along the frame's bottom: label size and columns, the current printer with a button to change
// it, and the pointer's position on the label.
#pragma once

#include "vevuzevido/views/widgets/label_component.h"

#include <QPointer>

class LabelButton;
class MivoraController;
namespace tab_bar_kit {
class ButtonSlot;
}
class QHBoxLayout;
class QLabel;

// The pointer's last position over the canvas, in label units; follows every hover.
class PositionText : public QWidget {
    Q_OBJECT
public:
    explicit PositionText(MivoraController *controller, QWidget *parent = nullptr);

    QString xText() const;
    QString yText() const;
    void rebuild();

private:
    QPointer<MivoraController> controller_;
    QLabel *location_;
    QLabel *x_;
    QLabel *y_;
};

class BottomInfoBar : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kPrinterButtonWidth = 180;
    static constexpr int kPrinterButtonMaxWidth = 260;
    static constexpr int kPrinterButtonHeight = 24;

    explicit BottomInfoBar(QWidget *parent = nullptr);

    // "Label specifications: 50*30mm, Columns: 1" for the controller's label, in its language's marks.
    static QString labelText(const MivoraController &controller);

    QString labelTextShown() const;
    LabelButton *printerButton() const;
    PositionText *positionText() const { return position_; }
    QSize sizeHint() const override { return {0, kHeight}; }

protected:
    bool rebuild() const override { return true; }
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *row_ = nullptr;
    QLabel *label_ = nullptr;
    QLabel *printerTitle_ = nullptr;
    tab_bar_kit::ButtonSlot *printerSlot_ = nullptr;
    PositionText *position_ = nullptr;
};
