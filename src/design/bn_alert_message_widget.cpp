#include "design/bn_alert_message_widget.h"

BNAlertMessageWidget::BNAlertMessageWidget(const QString &message, QWidget *parent) : QLabel(message, parent)
{
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("color: #484A4D; background: transparent;"));
}
