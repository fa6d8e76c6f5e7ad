// Selectable text whose web addresses, e-mail addresses and phone numbers can be followed.
#pragma once

#include "design/bn_style.h"

#include <QLabel>

#include <functional>

class QMenu;

class BNLinkText : public QLabel {
    Q_OBJECT
public:
    static constexpr QRgb kLinkColor = 0xFF3370FF; // the kit's accent
    static constexpr QChar kWordJoiner = QChar(0x2060);

    struct Link {
        qsizetype start;
        qsizetype length;
        QString address; // the text as found
        bool operator==(const Link &) const = default;
    };

    BNLinkText(const QString &text, BNTextStyle style, std::function<void(const QString &)> onLink,
               QWidget *parent = nullptr);

    static QList<Link> findLinks(const QString &text);
    // The menu offered over the text: Copy and Select all only.
    QMenu *makeContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Copies the selection as the user sees it, without the word joiners that keep addresses whole.
    void copySelection();

    QString m_plain;
    int m_joiners = 0;
};
