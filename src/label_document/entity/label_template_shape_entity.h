// One preset label size offered by the label settings panel.
#pragma once

#include <QColor>
#include <QString>

struct LabelTemplateShapeEntity {
    double width = 0;  // millimetres
    double height = 0; // millimetres
    // Stored as the document's template shape id.
    QString specificationId;
    QString backgroundImageUrl;
    QColor backgroundColor = QColor::fromRgba(0xFFFFFFFF);

    // The host's colour text ("#RRGGBB", "#AARRGGBB", with or without "#" or "0x"); white when unreadable.
    static QColor colorFromText(const QString &text);
};
