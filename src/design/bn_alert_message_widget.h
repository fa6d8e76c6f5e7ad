// One message text of a kit alert, wrapping over as many lines as it needs.
#pragma once

#include <QLabel>

class BNAlertMessageWidget : public QLabel {
    Q_OBJECT
public:
    explicit BNAlertMessageWidget(const QString &message, QWidget *parent = nullptr);
};
