// Gallery pictures of the printer settings rows: a pick row on and off, a button row and both number cells.
#include "gallery.h"

#include "design/bn_text_controller.h"
#include "views/device/set/device_set_button.h"
#include "views/device/set/device_set_input_double.h"
#include "views/device/set/device_set_input_int.h"
#include "views/device/set/device_set_ppd_pick_cell.h"

#include <QVBoxLayout>

namespace gallery_device_set {

void deviceSetPictures(gallery_dev::Gallery &g)
{
    auto *rows = new QWidget;
    rows->setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    column->addWidget(new DeviceSetPpdPickCell(QStringLiteral("Paper type"), QStringLiteral("Gap paper"), true, {}));
    column->addWidget(new DeviceSetPpdPickCell(QStringLiteral("Print speed"), QStringLiteral("Default"), false, {}));
    auto *whole = new BNTextController(QStringLiteral("3"), rows);
    column->addWidget(new DeviceSetInputInt(whole, -15, 15, QStringLiteral("Feed offset")));
    auto *decimal = new BNTextController(QStringLiteral("0.12"), rows);
    column->addWidget(new DeviceSetInputDouble(decimal, 0, 0.39, QStringLiteral("Label gap")));
    column->addWidget(new DeviceSetButton(QStringLiteral("Learn the label gap"), [] {}));
    g.save(QStringLiteral("device_set_rows"), rows, QSize(420, 240));
}

} // namespace gallery_device_set

TAGWELL_GALLERY_PICTURES(gallery_device_set::deviceSetPictures);
