#include "views/device/device_widgets.h"

#include "app/utils/attribute_tool.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_empty_page.h"
#include "design/rotation_animation_tap.h"
#include "plugins/bluetooth/bluetooth.h"
#include "app/utils/locale_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kText = 0xFF484A4D;
constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kRed = 0xFFF54A45;
constexpr QRgb kLine = 0xFFE1E1E1;

QLabel *icon(const QString &path, int side)
{
    auto *label = new QLabel;
    label->setPixmap(QPixmap(path).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(side, side);
    return label;
}

QLabel *text(const QString &value, QRgb colour, int size, int weight = 400)
{
    auto *label = new QLabel(value);
    BNTextStyle style;
    style.color = QColor::fromRgba(colour);
    style.size = size;
    style.weight = weight;
    label->setFont(style.font());
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colour).name()));
    return label;
}

// Rows separated by 1-pixel lines, scrolling when they do not fit.
QWidget *cellList(const QList<QWidget *> &cells)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype at = 0; at < cells.size(); ++at) {
        if (at > 0) {
            auto *divider = new QWidget;
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(QColor::fromRgba(kLine).name()));
            column->addWidget(divider);
        }
        column->addWidget(cells[at]);
    }
    column->addStretch(1);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    area->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    return area;
}

void fill(QWidget *host, QWidget *child)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

} // namespace

DeviceCell::DeviceCell(const QString &name, bool current, bool available, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(10);
    layout->addWidget(icon(current ? QStringLiteral(":/assets/images/ic_printer_s.png")
                                   : QStringLiteral(":/assets/images/ic_printer_n.png"),
                           24));
    title_ = text(name, current ? kBlue : kText, 14, current ? 600 : 400);
    title_->setWordWrap(true);
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2 + 2);
    layout->addWidget(title_, 1);
    if (available) {
        QLabel *badge = text(LocaleTextUtil::text("generic_enable"), kBlue, 11);
        badge->setStyleSheet(badge->styleSheet()
                             + QStringLiteral("border: 1px solid %1; border-radius: 3px; padding: 1px 4px;")
                                   .arg(QColor::fromRgba(kBlue).name()));
        layout->addWidget(badge);
    }
    if (current)
        layout->addWidget(icon(QStringLiteral(":/assets/images/check_gou.png"), 18));
    click_ = new BNClick(row, std::move(onTap));
    fill(this, click_);
}

DeviceTopBar::DeviceTopBar(const CurrentPrinter &printer, std::function<void()> onDisconnect,
                           std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    layout->addWidget(text(LocaleUtil::marks().caption(LocaleTextUtil::text("generic_my_printer")), kText, 14));
    const bool bluetoothConnected = printer.device().bluetooth && Bluetooth::connected;
    layout->addWidget(icon(bluetoothConnected ? QStringLiteral(":/assets/images/ic_printer_blue.png")
                                              : QStringLiteral(":/assets/images/ic_printer_n.png"),
                           20));
    QLabel *name = text(printer.shownName(), kText, 14);
    name->setMinimumWidth(40);
    name->setText(name->fontMetrics().elidedText(printer.shownName(), Qt::ElideRight, 260));
    layout->addWidget(name, 1);
    if (bluetoothConnected) {
        BNButtonOptions options;
        options.onTap = std::move(onDisconnect);
        options.text = LocaleTextUtil::text("print_disconnect");
        BNTextStyle style;
        style.color = QColor::fromRgba(kRed);
        style.size = 13;
        options.textStyle = style;
        options.padding = QMargins(8, 4, 8, 4);
        disconnect_ = new BNButton(options);
        layout->addWidget(disconnect_);
    }
    auto *refresh = new RotationAnimationTap(QPixmap(QStringLiteral(":/assets/images/nav/nav_refresh.png")), QSize(20, 20),
                                             std::move(onRefresh));
    refresh->setToolTip(LocaleTextUtil::text("generic_refresh"));
    layout->addWidget(refresh);
}

DeviceTabBar::DeviceTabBar(const QStringList &titles, int current, std::function<void(int)> onTab, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(24);
    for (int at = 0; at < titles.size(); ++at) {
        const bool selected = at == current;
        auto *tab = new QWidget;
        auto *column = new QVBoxLayout(tab);
        column->setContentsMargins(0, 6, 0, 0);
        column->setSpacing(6);
        column->addWidget(text(titles[at], selected ? kBlue : kText, 14, selected ? 600 : 400), 0, Qt::AlignHCenter);
        auto *underline = new QWidget;
        underline->setFixedHeight(2);
        underline->setStyleSheet(selected ? QStringLiteral("background: %1;").arg(QColor::fromRgba(kBlue).name())
                                          : QStringLiteral("background: transparent;"));
        column->addWidget(underline);
        layout->addWidget(new BNClick(tab, [onTab, at] { onTab(at); }));
    }
    layout->addStretch(1);
}

DeviceListWidget::DeviceListWidget(const QList<DeviceBean> &printers,
                                   std::function<void(const DeviceBean &)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    if (printers.isEmpty()) {
        fill(this, new BNEmptyPage(QStringLiteral(":/assets/images/empty/empty_data.png"), LocaleTextUtil::text("empty_search_device"), {},
                                   QSize(80, 80)));
        return;
    }
    QList<QWidget *> cells;
    for (const DeviceBean &printer : printers)
        cells << new DeviceCell(printer.name, printer.isCurrent, false, [onSelect, printer] { onSelect(printer); });
    fill(this, cellList(cells));
}

DeviceBluetoothSearchBar::DeviceBluetoothSearchBar(std::function<void()> onStop, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(text(LocaleTextUtil::text("hint_device_searching"), kText, 13), 1);
    BNButtonOptions options;
    options.onTap = std::move(onStop);
    options.text = LocaleTextUtil::text("hint_stop_search");
    BNTextStyle style;
    style.color = QColor::fromRgba(kBlue);
    style.size = 13;
    options.textStyle = style;
    options.padding = QMargins(10, 4, 10, 4);
    options.cornerRadius = 4;
    layout->addWidget(new BNButton(options));
}

DeviceBluetoothWidget::DeviceBluetoothWidget(bool searching, bool adapterOn, const QList<DeviceBluetoothUtil::Device> &devices,
                                             std::function<void()> onStop,
                                             std::function<void(const DeviceBluetoothUtil::Device &)> onConnect,
                                             QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (searching)
        layout->addWidget(new DeviceBluetoothSearchBar(std::move(onStop)));
    if (!searching && devices.isEmpty()) {
        layout->addWidget(new BNEmptyPage(QStringLiteral(":/assets/images/empty/empty_bluetooth.png"),
                                          LocaleTextUtil::text(adapterOn ? "empty_search_device" : "hint_bluetooth_off"), {},
                                          QSize(80, 80)),
                          1);
        return;
    }
    QList<QWidget *> cells;
    for (const DeviceBluetoothUtil::Device &device : devices) {
        const QString name = device->name().value_or(QString());
        cells << new DeviceCell(DeviceBluetoothUtil::listedName(devices, device), false, AttributeTool::include(name),
                                [onConnect, device] { onConnect(device); });
    }
    layout->addWidget(cellList(cells), 1);
}
