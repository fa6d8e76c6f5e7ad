// The editor kit's colour chooser: an HSV area with opacity, and R, G, B, A% and hexadecimal fields.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class HsvColorArea;
class LabelNumberBox;
class QLineEdit;

struct LabelColorPickerOptions {
    QColor color = Qt::white;
    // Every change, with the colour's text: eight upper-case hexadecimal digits, alpha first.
    std::function<void(QColor, const QString &)> onChanged;
};

class LabelColorPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 335;
    static constexpr int kFieldHeight = 30;
    static constexpr int kShadowRoom = 8;

    explicit LabelColorPicker(LabelColorPickerOptions options, QWidget *parent = nullptr);

    // The caller's colour replaces the current one.
    void setColor(QColor color);
    QColor currentColor() const { return current_; }
    // "AARRGGBB".
    static QString hexOf(QColor color);

    HsvColorArea *area() const { return area_; }
    LabelNumberBox *field(int index) const { return fields_[index]; } // R, G, B, A%
    QLineEdit *hexField() const { return hex_; }

private:
    void picked(QColor color);
    void componentChanged(int index, double value);
    void rebuild();

    LabelColorPickerOptions options_;
    QColor current_;
    HsvColorArea *area_;
    LabelNumberBox *fields_[4];
    QLineEdit *hex_;
};
