#include "plugins/printer/printer_manager.h"

#include "nubo/fake_connected_device.h"
#include "nubo/generic_cpcl.h"
#include "nubo/generic_esc.h"
#include "nubo/generic_tspl.h"
#include "nubo/nubo_exception.h"

#include <cmath>

namespace {

// Lengths of the configuration are reals; the command languages take whole millimetres and dots.
int whole(double value)
{
    return int(std::trunc(value));
}

int roundedUp(double value)
{
    return int(std::ceil(value));
}

std::shared_ptr<nubo::ConnectedDevice> nowhere()
{
    return std::make_shared<nubo::FakeConnectedDevice>();
}

const QImage &requiredImage(const std::optional<QImage> &image)
{
    if (!image)
        throw nubo::NuboException("the page has no image for this printer");
    return *image;
}

// Everything of a TSPL page before its images. A row ignores the Quillet paper handling.
void pushTsplSetup(nubo::GenericTSPL &set, const DeviceConfigBean &config, double width, double height,
                   bool honourQuillet)
{
    set.push(nubo::TPage(roundedUp(width), roundedUp(height)));
    if (!honourQuillet || !config.is_quillet_print) {
        switch (config.paperType) {
        case 0:
            set.label(whole(config.print_margin));
            break;
        case 1:
            set.continuous();
            break;
        case 2:
            set.bline(whole(config.print_margin));
            break;
        default:
            break;
        }
    }
    if (!config.enable_def_speed)
        set.speed(config.print_speed_value);
    if (!config.enable_def_density)
        set.density(config.print_density_value);
    set.ribbon(config.print_method == 1);
    // Turning and mirroring are already in the image.
    set.push(nubo::TDirection(nubo::Direction::upOut, nubo::Mirror::noMirror));
    const int after = config.print_after;
    set.tear(after == 1).cut(after == 2).peel(after == 3);
    set.autodot(config.isVirtualize).offset(whole(config.print_offset)).cls();
}

bool cpclFeedsToForm(const DeviceConfigBean &config)
{
    return config.paperType == 0 || config.paperType == 2;
}

QByteArray tsplItem(const RenderArg &arg)
{
    const DeviceConfigBean &config = arg.device.attribute;
    const int d = arg.dpi.dotn;
    auto set = nubo::TSPL::genericWithConnectedDevice(nowhere());
    pushTsplSetup(set, config, arg.width, arg.height, true);
    const int x = arg.x + d * whole(config.print_offset_x);
    const int y = arg.y + d * whole(config.print_offset_y);
    const bool compress = config.enable_compress;
    if (arg.redBlack) {
        set.setRed();
        set.push(nubo::TImage(compress, requiredImage(arg.redImage), arg.threshold, x, y));
        set.setBlack();
        set.push(nubo::TImage(compress, requiredImage(arg.blackImage), arg.threshold, x, y));
    } else {
        set.push(nubo::TImage(compress, requiredImage(arg.image), arg.threshold, x, y));
    }
    set.print(arg.copies);
    return set.command().bytes();
}

QByteArray escItem(const RenderArg &arg)
{
    const DeviceConfigBean &config = arg.device.attribute;
    auto set = nubo::ESC::genericWithConnectedDevice(nowhere());
    const bool enable = config.enable_enable;
    const bool is640b = config.is_640b_model;
    const bool compress = config.enable_compress;
    const int afterDot = config.print_after_dot;
    set.push(nubo::EReSetA());
    if (enable)
        set.enable().wakeup();
    set.location(config.esc_location_value);
    // The printer places the image itself.
    if (is640b) {
        set.push(nubo::EBackPaperA());
        set.push(nubo::EChangeSpeedA());
        set.push(nubo::EImageA(compress, requiredImage(arg.image), arg.threshold));
    } else {
        set.push(nubo::EImage(compress, requiredImage(arg.image), arg.threshold));
    }
    if (config.is_quillet_print)
        set.position().lineRow(afterDot);
    else if ((config.paperType != 0 && config.paperType != 2) || !config.enable_position)
        set.lineDot(afterDot);
    else if (is640b)
        set.raw(nubo::Raw::binary(QByteArray(1, '\x0C')));
    else
        set.position();
    if (enable)
        set.stopJob();
    if (config.print_after == 2)
        set.cut();
    else if (config.print_after == 4)
        set.lineDotCut();
    // ESC has no copies argument: the label is sent once per copy.
    return set.command().bytes().repeated(std::max(1, arg.copies));
}

QByteArray cpclItem(const RenderArg &arg)
{
    const DeviceConfigBean &config = arg.device.attribute;
    const int d = arg.dpi.dotn;
    auto set = nubo::CPCL::genericWithConnectedDevice(nowhere());
    set.push(nubo::CPage(roundedUp(arg.height * d), roundedUp(arg.width * d), arg.copies));
    set.push(nubo::CImage(config.enable_compress, requiredImage(arg.image), arg.x + d * whole(config.print_offset_x),
                          arg.y + d * whole(config.print_offset_y), arg.threshold));
    if (cpclFeedsToForm(config) || config.is_quillet_print)
        set.form();
    set.print();
    return set.command().bytes();
}

} // namespace

QByteArray PrinterManager::renderWithItem(const RenderArg &arg)
{
    const QString &command = arg.device.attribute.command;
    if (command == QLatin1String("ESC"))
        return escItem(arg);
    if (command == QLatin1String("CPCL"))
        return cpclItem(arg);
    return tsplItem(arg);
}

std::optional<QByteArray> PrinterManager::renderWithColumn(const ColumnRenderArg &arg)
{
    const DeviceConfigBean &config = arg.device.attribute;
    const QString &command = config.command;
    if (command == QLatin1String("ESC"))
        return std::nullopt;
    const int d = arg.dpi.dotn;
    const int left = d * whole(config.print_offset_x);
    const int top = d * whole(config.print_offset_y);
    const int step = roundedUp(arg.gap * d) + roundedUp(arg.itemWidth * d);
    const bool compress = config.enable_compress;
    const auto at = [&](const QList<QImage> &images, int i) -> const QImage & {
        if (i >= images.size())
            throw nubo::NuboException("the row has fewer images than labels");
        return images[i];
    };

    if (command == QLatin1String("CPCL")) {
        auto set = nubo::CPCL::genericWithConnectedDevice(nowhere());
        set.push(nubo::CPage(roundedUp(arg.height * d), roundedUp(arg.width * d)));
        for (int i = 0; i < arg.count; ++i)
            set.push(nubo::CImage(compress, at(arg.images, i), left + i * step, top, defaultThreshold));
        if (cpclFeedsToForm(config))
            set.form();
        set.print();
        return set.command().bytes();
    }

    auto set = nubo::TSPL::genericWithConnectedDevice(nowhere());
    pushTsplSetup(set, config, arg.width, arg.height, false);
    for (int i = 0; i < arg.count; ++i) {
        const int x = left + i * step;
        if (arg.redBlack) {
            set.push(nubo::TRed());
            set.push(nubo::TImage(compress, at(arg.redImages, i), defaultThreshold, x, top));
            set.push(nubo::TBlack());
            set.push(nubo::TImage(compress, at(arg.blackImages, i), defaultThreshold, x, top));
        } else {
            set.push(nubo::TImage(compress, at(arg.images, i), defaultThreshold, x, top));
        }
    }
    set.print();
    return set.command().bytes();
}
