#include "views/device/device_page.h"

#include "app/utils/app_util.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_title_bar.h"
#include "plugins/bluetooth/bluetooth.h"
#include "views/device/device_widgets.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"

#include <QVBoxLayout>

namespace {

constexpr QSize kPageSize{520, 480};

} // namespace

DevicePage::DevicePage(std::shared_ptr<nubo::BleClock> clock, QWidget *parent)
    : QWidget(parent),
      m_titles{LocaleTextUtil::text(QStringLiteral("generic_printer_driver")),
               LocaleTextUtil::text(QStringLiteral("generic_printer_bluetooth"))},
      m_tab(AppUtil::cur_device.bluetooth ? bluetoothTab : driverTab),
      m_bluetooth(std::move(clock))
{
    setFixedSize(kPageSize);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("DevicePage { background: white; border-radius: 8px; }"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("generic_printer")),
                                             [] { dismissPrinterDialog(); }));
    m_driver.refreshCallback = [this] { rebuild(); };
    m_bluetooth.refreshCallback = [this] { rebuild(); };
    rebuild();
    m_driver.loadData();
    m_bluetooth.loadData();
}

DevicePage::~DevicePage()
{
    m_driver.refreshCallback = {};
    m_bluetooth.refreshCallback = {};
    m_bluetooth.Close();
}

void DevicePage::installPage()
{
    dialogPages().printer = [] { return new DevicePage; };
}

void DevicePage::setTab(int tab)
{
    m_tab = tab;
    rebuild();
}

void DevicePage::onDriver(const DeviceBean &device)
{
    if (Bluetooth::connected)
        m_bluetooth.disconnect();
    m_driver.onDriver(device);
}

void DevicePage::rebuild()
{
    // The old views may be running the tap that asked for this rebuild; they go once it returns.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DeviceTopBar([this] { m_bluetooth.disconnect(); },
                                       [this] {
                                           m_driver.loadData();
                                           m_bluetooth.restartDiscovery();
                                       }));
    column->addWidget(new DeviceTabBar(m_titles, m_tab, [this](int tab) { setTab(tab); }));
    if (m_tab == driverTab)
        column->addWidget(new DeviceListWidget(m_driver.printers, [this](const DeviceBean &device) { onDriver(device); }), 1);
    else
        column->addWidget(new DeviceBluetoothWidget(m_bluetooth.searching, m_bluetooth.adapterOn, m_bluetooth.devices,
                                                    [this] { m_bluetooth.stopDiscovery(); },
                                                    [this](const DeviceBluetoothUtil::Device &device) {
                                                        m_bluetooth.connectDevice(device);
                                                    }),
                          1);
    m_layout->addWidget(m_body, 1);
}
