// Finds the widget that carries an editor key (the canvas's flyout target, the print button).
#pragma once

#include <QString>

class QWidget;

class MivoraKeyedWidget {
public:
    // Marks the widget as the one of the key.
    static void assign(QWidget *widget, const QString &key);
    // The live widget of the key, or none.
    static QWidget *find(const QString &key);
};
