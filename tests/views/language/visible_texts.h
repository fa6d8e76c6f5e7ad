// The texts a window paints, caught from its painting, and the translation tables' texts by language, so a
// test can tell a text that belongs only to another language.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace visible_texts {

// Every text run the widget and its visible children paint, in painting order.
QStringList painted(QWidget *widget);

// Which languages' tables (application and editor) hold a text, by the table's locale code.
class TableTexts {
public:
    TableTexts();

    // The texts of `painted` (whole, and each part between line breaks and separators) that some other
    // language's table holds but that `shownNow` (what the language in force shows) does not.
    QStringList foreign(const QStringList &painted, const QSet<QString> &shownNow) const;

    // What the language in force shows: the application's texts by the lookup rule, the cached texts and
    // the editor's current table.
    static QSet<QString> shownNow();

private:
    QHash<QString, QSet<QString>> owners_;
};

} // namespace visible_texts
