/*
 * Turns a printer's name into its configuration and keeps changed settings with the stored device.
 * getAttribute() finds the catalogue entry through _extractAttribute(), applies the entry's
 * properties to a copy and then derives paper type and paper size from the outcome. The other path
 * starts from a MAC: storedAttribute() and saveAttribute() read and write the device filed under
 * generateKey(), and changeAttribute() joins them, laying an AttributeArg over the stored
 * configuration. The name list and the printer catalogue are read at each lookup, so a later load
 * takes effect on the next one.
 */
#include "app/utils/attribute_tool.h"

#include "app/utils/cache/cache_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/current_printer.h"

#include <QCryptographicHash>

// The names known before any load; AppUtil::loadDevicePrefix() replaces the whole list. A word of
// the printer's name must equal one of them, case included.
QStringList AttributeTool::ALLOW_NAME = {
    "A",    "K",    "TW1",   "TW2",   "TW3",   "TL40", "TL60",  "LB2",   "LB3",   "LBX",   "M8",
    "N1",   "N2",   "N3",    "R6",    "R8",    "V9",   "P10",   "P20",   "P30",   "X40",   "X50",
    "Kesto", "Vola", "Mira", "Sola",  "Brio",  "Nova", "Orin",  "Lumo",  "Pavo",  "Tagwell", "Q5",
};

namespace {

bool flag(const QString &value)
{
    return value == QLatin1String("1");
}

// Blank or not a number gives 0; a decimal keeps its digits before the point.
int wholeNumber(const QString &value)
{
    // 12.7 gives 12, -3.9 gives -3, and .5 gives 0 because no digits are left before the point.
    const QString text = value.trimmed();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    bool ok = false;
    const int number = (point < 0 ? text : text.left(point)).toInt(&ok);
    return ok ? number : 0;
}

double decimal(const QString &value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

QString normalised(const QString &name)
{
    // LB2_Pro-X becomes lb2prox, so underscores, hyphens, blanks and case make no difference
    // between names.
    return AttributeTool::unifyName(name).remove(QLatin1Char(' ')).toLower();
}

const DeviceConfigBean *entryNamed(const QString &lowerName)
{
    for (const DeviceConfigBean &entry : Catalogues::instance().printer_config.get()) {
        // Only the entry's name is normalised here; the caller must pass lowerName in lower case
        // and without blanks, or nothing matches.
        if (normalised(entry.name) == lowerName)
            return &entry;
    }
    return nullptr;
}

void apply(DeviceConfigBean &config, const QString &key, const QString &value)
{
    if (key == "COMMAND") {
        config.command = value;
        // The command also serves as the query command until one is given. CHECK_VERSION_CMD
        // overwrites it without this check, so the two properties may come in either order.
        if (config.queryCommand.isEmpty())
            config.queryCommand = value;
    } else if (key == "DPI") {
        config.dpi = value;
    } else if (key == "ENABLE_ENABLE") {
        config.enable_enable = flag(value);
    } else if (key == "ENABLE_COMPRESS") {
        config.enable_compress = flag(value);
    } else if (key == "ENABLE_NET") {
        config.enable_net = flag(value);
    } else if (key == "ENABLE_POSITION") {
        config.enable_position = flag(value);
    } else if (key == "PAPER_TYPE") {
        // Appended, not assigned, so several properties with this key add up. The print methods
        // and the actions after printing collect the same way.
        config.paper_type_list.append(value);
    } else if (key == "DENSITY_MIN") {
        config.density_min = wholeNumber(value);
    } else if (key == "DENSITY_MAX") {
        config.density_max = wholeNumber(value);
    } else if (key == "SPEED_MIN") {
        config.speed_min = wholeNumber(value);
    } else if (key == "SPEED_MAX") {
        config.speed_max = wholeNumber(value);
    } else if (key == "PAPER_GAP_MIN") {
        config.paper_gap_min = wholeNumber(value);
    } else if (key == "PAPER_GAP_MAX") {
        config.paper_gap_max = wholeNumber(value);
    } else if (key == "OFFSET_PAPER_MIN") {
        config.offset_paper_min = wholeNumber(value);
    } else if (key == "OFFSET_PAPER_MAX") {
        config.offset_paper_max = wholeNumber(value);
    } else if (key == "PRINT_METHOD") {
        config.print_method_list.append(value);
    } else if (key == "PRINT_AFTER") {
        config.print_after_list.append(value);
    } else if (key == "PRINT_AFTER_DEFAULT") {
        static const QStringList actions = {"TEAR", "CUT", "PEEL", "LINEDOTCUT"};
        // print_after counts from 1 in the order above: TEAR gives 1, CUT 2, PEEL 3 and LINEDOTCUT
        // 4. An unknown text has the index -1 and leaves the value as it was.
        const qsizetype action = actions.indexOf(value);
        if (action >= 0)
            config.print_after = int(action) + 1;
    } else if (key == "BT_TYPE") {
        config.bt_type = value;
        if (value == "IVT" || value == "BK") {
            config.characteristic_write = QStringLiteral("0000ff02-0000-1000-8000-00805f9b34fb");
            config.characteristic_read = QStringLiteral("0000ff01-0000-1000-8000-00805f9b34fb");
            config.characteristic_mtu = QStringLiteral("0000ff03-0000-1000-8000-00805f9b34fb");
        }
    } else if (key == "WIDTH_PRINT_HEAD_MIN") {
        config.width_print_head_min = wholeNumber(value);
    } else if (key == "WIDTH_PRINT_HEAD_MAX") {
        config.width_print_head_max = wholeNumber(value);
    } else if (key == "PRINT_AFTER_DOT") {
        config.print_after_dot = wholeNumber(value);
    } else if (key == "ENABLE_PAPER_SET") {
        config.enable_paper_set = flag(value);
    } else if (key == "ENABLE_DENSITY_SET") {
        config.enable_density_set = flag(value);
    } else if (key == "IS_M8_MODEL") {
        config.is_m8_model = flag(value);
    } else if (key == "IS_640B_MODEL") {
        config.is_640b_model = flag(value);
    } else if (key == "IS_QUILLET_PRINTER") {
        config.is_quillet_print = flag(value);
    } else if (key == "LOCATION") {
        config.esc_location_value = wholeNumber(value);
    } else if (key == "ENABLE_LOCATION_SET") {
        config.enable_location_set = flag(value);
    } else if (key == "CONTENT_PADDING") {
        config.print_content_margin = decimal(value);
    } else if (key == "IS_CHECK_VERSION") {
        config.isQueryVision = flag(value);
    } else if (key == "CHECK_VERSION_CMD") {
        config.queryCommand = value;
    } else if (key == "ENABLE_CALIBRATION") {
        config.enable_calibration = flag(value);
    } else if (key == "IS_RED_BLACK_PRINT") {
        config.enable_red_black_print = flag(value);
    }
}

} // namespace

QString AttributeTool::unifyName(QString name)
{
    return name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
}

std::optional<DeviceConfigBean> AttributeTool::_extractAttribute(const QString &name)
{
    // LB2-Pro_0417 splits into LB2, Pro and 0417. When LB2 is an allowed name, lb2pro is looked up
    // first; if no entry is called that, lb2, pro and 0417 are tried one at a time.
    const QStringList words = unifyName(name).split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!ALLOW_NAME.contains(words[i]))
            continue;
        const QString candidate = i + 1 < words.size() ? words[i] + words[i + 1] : words[i];
        if (const DeviceConfigBean *entry = entryNamed(candidate.toLower()))
            return *entry;
        break;
    }
    for (const QString &word : words) {
        if (const DeviceConfigBean *entry = entryNamed(word.toLower()))
            return *entry;
    }
    return std::nullopt;
}

DeviceConfigBean AttributeTool::getAttribute(const QString &name)
{
    std::optional<DeviceConfigBean> entry = _extractAttribute(name);
    // An unknown name still gives a configuration, made from the name alone and without the paper
    // steps below.
    if (!entry)
        return DeviceConfigBean(name);
    DeviceConfigBean config = *entry;
    // Properties are applied in list order, so of two with the same key the later one wins, except
    // where values are collected in a list.
    for (const PropertiesBean &property : entry->properties)
        apply(config, property.property, property.value);
    if (!config.paper_type_list.isEmpty()) {
        // The order of the pick list decides, not the printer's: with A, B in the pick list and B,
        // A at the printer, A is chosen. Without a match paperType stays as it was.
        for (const PrintPaperBean &paper : Catalogues::instance().pickLists.get().paper) {
            if (config.paper_type_list.contains(paper.paperTypeString)) {
                config.paperType = paper.paperType;
                break;
            }
        }
    }
    // Head widths from 72 to 80 get 76 x 130 paper, and those from 108 to 110 get 100 x 150. Any
    // other, such as 90, keeps the size and flags it came with.
    const int head = config.width_print_head_max;
    if (head >= 72 && head <= 80) {
        config.paperWidth = 76;
        config.paperHeight = 130;
        config.isSize3 = true;
    } else if (head >= 108 && head <= 110) {
        config.paperWidth = 100;
        config.paperHeight = 150;
        config.isSize4 = true;
    }
    return config;
}

QString AttributeTool::generateKey(const QString &mac)
{
    // Stored devices are found by this key, so a change to the formula would lose sight of them.
    // The text is hashed as given: a MAC in another letter case gives another key.
    return QString::fromLatin1(QCryptographicHash::hash(mac.toUtf8(), QCryptographicHash::Md5).toHex());
}

DeviceConfigBean AttributeArg::appliedTo(DeviceConfigBean config) const
{
    // Skips an absent item, so the field keeps its value. paperType and contentMargin below do not
    // go through it and replace theirs each time.
    auto set = [](auto &field, const auto &item) {
        if (item)
            field = *item;
    };
    set(config.isVirtualize, isVirtualize);
    set(config.enable_def_speed, enableDefSpeed);
    set(config.enable_def_density, enableDefDensity);
    config.paperType = paperType;
    set(config.print_speed_value, speed);
    set(config.print_density_value, density);
    set(config.esc_density_value, escDensity);
    set(config.esc_location_value, escLocation);
    set(config.print_after, printAfter);
    set(config.print_method, printMethod);
    set(config.print_margin, paperMargin);
    set(config.print_offset, paperOffset);
    set(config.print_offset_x, offsetX);
    set(config.print_offset_y, offsetY);
    config.print_content_margin = contentMargin;
    set(config.print_after_dot, lineDot);
    return config;
}

std::optional<DeviceConfigBean> AttributeTool::storedAttribute(const QString &mac)
{
    const std::optional<DeviceBean> device = CacheUtil::readDeviceByKey(generateKey(mac));
    if (!device)
        return std::nullopt;
    return device->attribute;
}

bool AttributeTool::saveAttribute(const DeviceConfigBean &config, const QString &mac)
{
    std::optional<DeviceBean> device = CacheUtil::readDeviceByKey(generateKey(mac));
    // Settings are saved only for a device that is already stored; an unknown MAC creates no
    // record.
    if (!device)
        return false;
    device->attribute = config;
    return CurrentPrinter::instance().remember(*device, false);
}

bool AttributeTool::changeAttribute(const AttributeArg &arg)
{
    const QStringList keys = CacheUtil::readAllStoredDeviceKeys();
    if (keys.isEmpty())
        return false;
    // The change goes to the device under the first stored key; the caller does not choose one.
    const std::optional<DeviceBean> device = CacheUtil::readDeviceByKey(keys.first());
    if (!device || device->mac.isEmpty())
        return false;
    const std::optional<DeviceConfigBean> config = storedAttribute(device->mac);
    if (!config)
        return false;
    return saveAttribute(arg.appliedTo(*config), device->mac);
}
