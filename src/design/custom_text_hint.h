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
};
