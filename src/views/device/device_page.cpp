#include "views/device/device_page.h"

#include "app/utils/app_services.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_retire.h"
#include "plugins/bluetooth/bluetooth.h"
#include "views/device/device_widgets.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"

#include <QVBoxLayout>

namespace {

constexpr QSize kPageSize{520, 480};

} // namespace

DevicePage::DevicePage(CurrentPrinter &printer, EventBus &bus, std::shared_ptr<nubo::BleClock> clock, QWidget *parent)
    : QWidget(parent),
      printer_(printer),
      titles_{LocaleTextUtil::text(QStringLiteral("generic_printer_driver")),
               LocaleTextUtil::text(QStringLiteral("generic_printer_bluetooth"))},
      tab_(printer.device().bluetooth ? bluetoothTab : driverTab),
      driver_(printer, bus),
      bluetooth_(std::move(clock))
{
    setFixedSize(kPageSize);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("DevicePage { background: white; border-radius: 8px; }"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("generic_printer")),
                                             [] { dismissPrinterDialog(); }));
    driver_.refreshCallback = [this] { rebuild(); };
    bluetooth_.refreshCallback = [this] { rebuild(); };
    rebuild();
    connect(&printer, &CurrentPrinter::changed, this, &DevicePage::rebuild);
    driver_.loadData();
    bluetooth_.loadData();
}

DevicePage::~DevicePage()
{
    driver_.refreshCallback = {};
    bluetooth_.refreshCallback = {};
    bluetooth_.Close();
}

void DevicePage::installPage(const AppServices &services)
{
    dialogPages().printer = [&printer = services.printer, &bus = services.bus] { return new DevicePage(printer, bus); };
}

void DevicePage::setTab(int tab)
{
    tab_ = tab;
    rebuild();
}

void DevicePage::onDriver(const DeviceBean &device)
{
    if (Bluetooth::connected)
        bluetooth_.disconnect();
    driver_.onDriver(device);
}

void DevicePage::rebuild()
{
    // The old views may be running the tap that asked for this rebuild; they go once it returns.
    BNRetire::later(body_);
    body_ = new QWidget;
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DeviceTopBar(printer_, [this] { bluetooth_.disconnect(); },
                                       [this] {
                                           driver_.loadData();
                                           bluetooth_.restartDiscovery();
                                       }));
    column->addWidget(new DeviceTabBar(titles_, tab_, [this](int tab) { setTab(tab); }));
    if (tab_ == driverTab)
        column->addWidget(new DeviceListWidget(driver_.printers, [this](const DeviceBean &device) { onDriver(device); }), 1);
    else
        column->addWidget(new DeviceBluetoothWidget(bluetooth_.searching, bluetooth_.adapterOn, bluetooth_.devices,
                                                    [this] { bluetooth_.stopDiscovery(); },
                                                    [this](const DeviceBluetoothUtil::Device &device) {
                                                        bluetooth_.connectDevice(device);
                                                    }),
                          1);
    layout_->addWidget(body_, 1);
}
