// One line of text that fills its box and ends in an ellipsis when it does not fit.
#pragma once

#include "design/bn_style.h"

#include <QWidget>

class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(QString text = {}, BNTextStyle style = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    const BNTextStyle &style() const { return m_style; }
    void setStyle(const BNTextStyle &style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    BNTextStyle m_style;
};
