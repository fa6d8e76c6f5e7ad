/*
 * Offers two radio rows, the one matching the stored unit preselected, and sends either choice
 * through the same static method. That method stores the unit, announces the change and closes the
 * menu around the panel.
 */
#include "views/menus/app_unit_dialog.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "design/custom_radio_button.h"
#include "views/dialog/dialog_registry.h"
#include "views/menus/menu_support.h"

#include <QVBoxLayout>

AppUnitDialog::AppUnitDialog(EventBus &bus, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *column = menu_support::menuColumn(this, kWidth, kPadding, kRowGap);
    const UnitType current = CacheUtil::getUnit();
    // The unit names are the same in every language.
    mm_ = new CustomRadioButton(current == UnitType::mm, [&bus](bool) { choose(bus, UnitType::mm); },
                                QStringLiteral("mm"));
    inch_ = new CustomRadioButton(current == UnitType::inch, [&bus](bool) { choose(bus, UnitType::inch); },
                                  QStringLiteral("inch"));
    column->addWidget(mm_);
    column->addWidget(inch_);
}

void AppUnitDialog::choose(EventBus &bus, UnitType unit)
{
    // Stored before the event goes out, so a listener that reads the unit back from the cache gets
    // the new one.
    SettingWrite::told(CacheUtil::setUnit(unit), "the length unit");
    bus.fire(UnitChangeEvent{});
    dismissTitleBarMoreDialog();
}
