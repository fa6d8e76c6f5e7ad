// A tool of the PDF page: icon and text in an outlined box, blue text and border while selected.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;

class PdfContentButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr int kIconSide = 16;
    static constexpr QRgb kBlue = 0xFF3370FF;
    static constexpr QRgb kOutline = 0xFFE5E6EB;
    static constexpr QRgb kText = 0xFF1D2129;

    PdfContentButton(const QString &text, const QString &imageName, bool selected, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    bool isSelected() const { return selected_; }
    BNButton *button() const { return button_; }

private:
    bool selected_;
    BNButton *button_;
};
