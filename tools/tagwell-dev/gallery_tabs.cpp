// Pictures of the document tab view and the scrolling tab strip.
#include "gallery.h"

#include "vevuzevido/views/widgets/custom_tab_view.h"
#include "vevuzevido/views/widgets/fluent_tab_header.h"
#include "vevuzevido/views/widgets/fluent_tab_strip_button.h"
#include "vevuzevido/views/widgets/fluent_tab_view.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/scroll_tab_bar.h"

#include <QEnterEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

namespace gallery_tabs_detail {

// Draws a sheet with three lines of text in a 20 by 20 picture. The lines start at 6, 10 and 14
// and are 1.5 high, so the last ends at 15.5, inside the sheet's lower edge at 18.
QPixmap documentIcon(QColor colour)
{
    QPixmap pixmap(20, 20);
    // A new pixmap has undefined content, so it is cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(3, 2, 14, 16), 2, 2);
    painter.setBrush(Qt::white);
    for (int y : {6, 10, 14})
        painter.drawRect(QRectF(6, y, 8, 1.5));
    return pixmap;
}

// Makes one tab per title, with the current index counted from 0. The first title stands for the
// home tab, which gets the blue icon and no close glyph. The callbacks are empty, as a picture
// needs none of them to act.
CustomTabViewOptions documents(const QStringList &titles, int current)
{
    CustomTabViewOptions o;
    o.currentIndex = current;
    o.onChanged = [](int) {};
    o.onNewPressed = [] {};
    o.hoverColor = QColor::fromRgba(0xFFE8EAED);
    for (int i = 0; i < titles.size(); ++i) {
        FluentTab tab;
        tab.text = titles[i];
        tab.icon = documentIcon(i == 0 ? QColor::fromRgba(0xFF3370FF) : QColor::fromRgba(0xFF5A6270));
        if (i > 0) // the home tab cannot be closed
            tab.closeIcon = FluentTabStripButton::glyph(FluentTabStripButton::Glyph::Close, 10);
        tab.onClosed = [] {};
        tab.selectedColor = Qt::white;
        auto *page = new QLabel(QStringLiteral("Page of %1").arg(titles[i]));
        page->setAlignment(Qt::AlignCenter);
        page->setAutoFillBackground(true);
        page->setStyleSheet(QStringLiteral("background: white; color: #666;"));
        tab.body = page;
        o.tabs.push_back(tab);
    }
    auto *footer = new QLabel(QStringLiteral("—   ☐   ✕"));
    footer->setFixedWidth(120);
    footer->setAlignment(Qt::AlignCenter);
    o.footer = footer;
    return o;
}

// Sends an enter event straight to the widget, so it takes its hover look without a real pointer.
// The event is handled before the call returns.
void hoverOver(QWidget *widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &enter);
}

// Lets the kit's real clock run so fades and scroll animations end before the picture is taken.
void settle(QWidget *widget, QSize size, int ms = 250)
{
    // Lets the widget be shown and laid out without a window appearing on the screen.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    widget->resize(size);
    QEventLoop loop;
    // With 0 ms the loop ends as soon as it reaches the timer, which is enough for a first layout
    // but not for an animation.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Twelve buttons of 64 by 44 come to 768 across or 528 down, more than the bars pictured below can
// show at once, so there is something to scroll.
ScrollTabBar *toolBar(Qt::Orientation direction, QWidget *leading)
{
    const QStringList names{"Text", "Barcode", "QR code", "Image", "Line", "Shape", "Table", "Date", "Serial",
                            "Material", "Variable", "Frame"};
    QList<QWidget *> children;
    for (const QString &name : names) {
        LabelButtonOptions o;
        o.text = name;
        o.textStyle = BNTextStyle{QColor::fromRgba(0xFF484A4D), 12, 400, std::nullopt};
        o.textAlign = Qt::AlignHCenter;
        o.onPressed = [] {};
        o.width = 64;
        o.height = 44;
        o.radius = 4;
        children << new LabelButton(o);
    }
    return new ScrollTabBar(direction, children, leading);
}

} // namespace gallery_tabs_detail

static void tabPictures(gallery_dev::Gallery &g)
{
    using namespace gallery_tabs_detail;
    {
        auto *view = new CustomTabView(documents({"Home", "Invoice.label", "Shelf tag 40x30", "Shipping label",
                                                  "Asset tag"},
                                                 1));
        view->setAutoFillBackground(true);
        view->setPalette(QPalette(QColor::fromRgba(0xFFF0F1F3)));
        // Tab 3 is not the current tab, which is 1, so one picture shows the selected and the
        // hovered look side by side.
        hoverOver(view->tabView()->tabHeader(3));
        g.save("tab_view", view, {900, 140});
    }
    {
        // Home and thirteen labels make fourteen tabs, too many for a width of 760. Index 9
        // selects "Label 9".
        QStringList titles{"Home"};
        for (int i = 1; i < 14; ++i)
            titles << QStringLiteral("Label %1").arg(i);
        auto *view = new CustomTabView(documents(titles, 9));
        view->setAutoFillBackground(true);
        view->setPalette(QPalette(QColor::fromRgba(0xFFF0F1F3)));
        settle(view, {760, 110});
        g.save("tab_view_overflowing", view, {760, 110});
    }
    {
        auto *bar = toolBar(Qt::Horizontal, nullptr);
        // The first pass gives the bar its size before the jump, and the second lets the scrolling
        // end. The offset of 200 lies between the two ends, as 768 - 420 leaves 348 to scroll.
        settle(bar, {420, 44}, 0);
        bar->jumpTo(200);
        settle(bar, {420, 44});
        g.save("scroll_tab_bar", bar, {420, 44});
    }
    {
        auto *menu = new QLabel(QStringLiteral("File ▾"));
        menu->setFixedWidth(64);
        menu->setAlignment(Qt::AlignCenter);
        // The leading widget takes 64 of the 420, so at most 356 is left for the buttons.
        auto *bar = toolBar(Qt::Horizontal, menu);
        settle(bar, {420, 44});
        g.save("scroll_tab_bar_with_leading", bar, {420, 44});
    }
    {
        auto *bar = toolBar(Qt::Vertical, nullptr);
        settle(bar, {64, 240}, 0);
        // Here 528 - 240 leaves 288 to scroll, so 180 again stops between the ends.
        bar->jumpTo(180);
        settle(bar, {64, 240});
        g.save("scroll_tab_bar_vertical", bar, {64, 240});
    }
}

TAGWELL_GALLERY_PICTURES(tabPictures);
