/*
 * Holds the building blocks of the menus: measuring and building rows, stacking them in a column,
 * waiting until a menu has closed, and opening links. Widths have to be known first, since the
 * column and its rows are both given fixed ones.
 */
#include "views/menus/menu_support.h"

#include "app/utils/launch_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_palette.h"
#include "design/bn_text_fit.h"
#include "design/design_clock.h"
#include "views/menus/dialog_info_cell.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QPromise>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace menu_support {

int widthByLanguage()
{
    if (LocaleUtil::isLocale({.isEsEs = true}))
        return kWidthEsEs;
    if (LocaleUtil::isLocale({.isEnUs = true, .isRuRu = true}))
        return kWidthEnRu;
    return kWidthOther;
}

int rowsWidth(int least, const QStringList &titles, int padding, const QPixmap &trailing)
{
    DialogInfoCellOptions measure;
    measure.padding = QMargins(padding, padding, padding, padding);
    measure.trailing = trailing;
    // Starting from least means an empty list returns it unchanged; with least 140 and titles
    // needing 120 and 165 the result is 165.
    int width = least;
    for (const QString &title : titles)
        width = std::max(width, DialogInfoCell::naturalWidth(title, measure));
    return width;
}

QVBoxLayout *menuColumn(QWidget *menu, int width, int padding, int spacing)
{
    menu->setFixedWidth(width);
    menu->setProperty(BNTextFit::kOneLine, true);
    BNPalette::fill(menu, Qt::white);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    return column;
}

QLabel *textLabel(const QString &text, int pixelSize, QColor color, int weight)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    BNPalette::setTextColor(label, color);
    return label;
}

DialogInfoCell *menuRow(const QString &title, int width, int padding, std::function<void()> onTap,
                        std::optional<QColor> textColor, const QPixmap &trailing)
{
    DialogInfoCellOptions options;
    options.padding = QMargins(padding, padding, padding, padding);
    options.width = width;
    options.onTap = std::move(onTap);
    options.textColor = textColor;
    options.trailing = trailing;
    return new DialogInfoCell(title, options);
}

QFuture<void> closeFirst(const std::function<bool()> &dismiss)
{
    // The result of dismiss is ignored, so the future completes even when it returns false.
    dismiss();
    // QPromise cannot be copied, so a shared pointer lets the timer's callback own it. It must
    // live until finish: a promise destroyed earlier cancels its future, and the chained steps
    // would not run.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // A zero timer fires only when control is back in the event loop, after the code that called
    // this has returned.
    QTimer::singleShot(0, qApp, [done] { done->finish(); });
    return done->future();
}

QFuture<void> pause(int ms)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    DesignClock::current().singleShot(ms, qApp, [done] { done->finish(); });
    return done->future();
}

bool openWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Being valid is not enough: a relative path or a mailto address parses too, but has no host.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "not opened: the server's address is not a web address:" << address;
        return false;
    }
    // The launcher's own result is passed back, so a web address can still yield false.
    return LaunchUtil::openUrl(url.toString());
}

} // namespace menu_support
