// Pieces the frame's bars share: texts in a given style, the bars' white ground with one divider edge,
// and two-line tooltips with a shortcut in full-width brackets.
#pragma once

#include "design/bn_style.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QPointer>

#include <QString>
#include <QWidget>

class QLabel;
class QPainter;

namespace tab_bar_kit {

constexpr QRgb kGreyText = 0xFF999999;
constexpr QRgb kDarkGreyText = 0xFF333333;
constexpr QRgb kLightGreyText = 0xFFBBBBBB;
constexpr QRgb kLightGreyBorder = 0xFFE5E5E5;

QLabel *label(const QString &text, const BNTextStyle &style, QWidget *parent = nullptr);
void setStyle(QLabel *label, const BNTextStyle &style);

// "Text (Ctrl+K)" (full-width brackets in Chinese and Japanese), the description on the second line; an
// empty shortcut leaves the brackets out.
QString tooltip(const QString &text, const QString &shortcut, const QString &description);

// A bar's white ground with a one-pixel line in the editor's divider colour along one edge.
void paintGround(QPainter &painter, const QRect &rect, Qt::Edge divider);

// A place in a bar that holds one button, made again whenever its look or enabled state changes; the
// place itself stays, so the bar around it keeps its layout and scroll position.
class ButtonSlot : public QWidget {
public:
    explicit ButtonSlot(QWidget *parent = nullptr);
    LabelButton *button() const { return button_; }
    void set(const LabelButtonOptions &options);

private:
    QPointer<LabelButton> button_;
};

} // namespace tab_bar_kit
