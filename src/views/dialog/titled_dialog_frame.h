// The frame of the main window's information dialogs: a fixed size, the kit's title bar on top and a
// padded body below it.
#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

class BNDialogTitleBar;
class QLabel;
class QVBoxLayout;
class QWidget;

struct TitledDialogFrame {
    BNDialogTitleBar *titleBar;
    QVBoxLayout *body;
};

TitledDialogFrame makeTitledDialogFrame(QWidget *dialog, QSize size, const QString &title, QMargins padding);

QLabel *boldLabel(const QString &text);
