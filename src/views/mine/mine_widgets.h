// Small pieces the account dialogs share: their pictures, the round avatar, the menu entry, the thin
// divider, the clickable texts and the copy-to-clipboard row.
#pragma once

#include <QFrame>
#include <QMargins>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

// "assets/images/<name>" as a resource path.
QString mineImage(const QString &name);

// The profile picture by address, the default picture standing in; in a white circle with a light grey ring.
QWidget *mineAvatar(const QString &address, int side, qreal ring, QWidget *parent);

// A full-width 40-high entry: a 20 by 20 icon and the text, aligned left.
QPushButton *mineMenuEntry(const QString &text, const QString &icon, std::function<void()> onTap, QWidget *parent);

// A section heading of the profile.
QLabel *mineHeading(const QString &text, QWidget *parent);

// Puts the text on the clipboard and tells the user; nothing for an empty text.
void mineCopy(const QString &text);

// A thin horizontal divider.
class MineInfoLine : public QFrame {
    Q_OBJECT
public:
    explicit MineInfoLine(QWidget *parent = nullptr);
};

// The kit's title bar on the dialog and the body layout below it; without a height the content decides it.
QVBoxLayout *mineDialogBody(QWidget *dialog, const QString &title, int width, int height = 0,
                            QMargins padding = QMargins(24, 16, 24, 20));
