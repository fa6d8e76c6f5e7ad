// A caption with an optional grey hint after it, for the titles of the property panels' rows.
#pragma once

#include <QLabel>

class CustomTextHint : public QLabel {
    Q_OBJECT
public:
    static constexpr QRgb kTextColor = 0xFF333333;
    static constexpr QRgb kHintColor = 0xFFBBBBBB;

    // An empty hint shows the caption alone.
    explicit CustomTextHint(const QString &text, const QString &hint = {}, QWidget *parent = nullptr);

    // The rich text shown: one run for the caption and, when there is a hint, one for it.
    static QString richText(const QString &text, const QString &hint);

    void setParts(const QString &text, const QString &hint = {});

    // Gives way to a narrow row: the text is cut with an ellipsis rather than pushing the row wider.
    QSize minimumSizeHint() const override;

protected:
    // Too narrow for both runs, the hint (then the caption) ends in an ellipsis and the tooltip has both.
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    QString hint_;
};
