// The information line above a label preview: name, size in the current unit and column count.
#pragma once

#include <QWidget>

class QLabel;

class PreviewTemplateTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 45;
    static constexpr int kPadding = 15;
    static constexpr QRgb kBorder = 0xFFE1E1E1;

    PreviewTemplateTitleBar(const QString &title, int columns, double width, double height, QWidget *parent = nullptr);

    static QString text(const QString &title, int columns, double width, double height);
    QString shownText() const { return text_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
};
