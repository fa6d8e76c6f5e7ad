// What the application's menus share: their width by language, their stacked rows, and the rule for
// addresses the server hands out.
#pragma once

#include <QColor>
#include <QFuture>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DialogInfoCell;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace menu_support {

constexpr int kWidthEsEs = 205;
constexpr int kWidthEnRu = 180;
constexpr int kWidthOther = 140;

// The title-bar and print mode menus' width in the current language.
int widthByLanguage();

// The width menu rows of the given padding (and trailing picture) need: `least`, or more where a title would
// not fit it whole.
int rowsWidth(int least, const QStringList &titles, int padding, const QPixmap &trailing = {});

// A white column of the given width and padding on `menu`, whose rows stretch to the width.
QVBoxLayout *menuColumn(QWidget *menu, int width, int padding, int spacing = 0);

// A label in the given pixel size, colour and weight.
QLabel *textLabel(const QString &text, int pixelSize, QColor color = QColor(0x11, 0x11, 0x11), int weight = 400);

// One menu row of the given width with the same padding on every side.
DialogInfoCell *menuRow(const QString &title, int width, int padding, std::function<void()> onTap,
                        std::optional<QColor> textColor = {}, const QPixmap &trailing = {});

// Closes a menu with its dismiss function; the future completes on the next turn of the event loop, once the
// menu is gone, so what runs next never meets it.
QFuture<void> closeFirst(const std::function<bool()> &dismiss);
// Completes after `ms` on the kit's clock.
QFuture<void> pause(int ms);

// Opens a server-given address in the browser only when it is an http or https address; anything else is
// logged and ignored. True when it was opened.
bool openWebAddress(const QString &address);

} // namespace menu_support
