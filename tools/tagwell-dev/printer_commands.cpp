// tagwell-dev commands: the printer byte stream of one label (TSPL, ESC or CPCL) for a PNG image.
#include "dev_command.h"

#include "nubo/fake_connected_device.h"
#include "nubo/generic_cpcl.h"
#include "nubo/generic_esc.h"
#include "nubo/generic_tspl.h"
#include "nubo/nubo_exception.h"

#include "app/bean/device_bean.h"
#include "app/net/net_json_extension.h"

#include <QFile>
#include <QImage>

#include <cmath>

namespace nubo_dev {

// Lengths of the configuration are reals; the command languages take whole millimetres and dots.
int whole(double value)
{
    return int(std::trunc(value));
}

struct LabelJob {
    QByteArray png;
    double widthMm = 0;
    double heightMm = 0;
    int dots = 8;
    int copies = 1;
    int threshold = 190;
    int x = 0;
    int y = 0;
};

QByteArray tsplLabel(const DeviceConfigBean &config, const LabelJob &job)
{
    nubo::GenericTSPL set = nubo::TSPL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
    set.push(nubo::TPage(int(std::ceil(job.widthMm)), int(std::ceil(job.heightMm))));
    if (!config.is_quillet_print) {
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
    set.push(nubo::TDirection());
    const int after = config.print_after;
    set.tear(after == 1).cut(after == 2).peel(after == 3);
    set.autodot(config.isVirtualize).offset(whole(config.print_offset)).cls();
    set.push(nubo::TImage(config.enable_compress, job.png, job.threshold,
                          job.x + job.dots * whole(config.print_offset_x),
                          job.y + job.dots * whole(config.print_offset_y)));
    set.print(job.copies);
    return set.command().bytes();
}

QByteArray escLabel(const DeviceConfigBean &config, const LabelJob &job)
{
    nubo::GenericESC set = nubo::ESC::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
    const bool enable = config.enable_enable;
    const bool is640b = config.is_640b_model;
    const bool compress = config.enable_compress;
    const int paperType = config.paperType;
    const int afterDot = config.print_after_dot;
    set.push(nubo::EReSetA());
    if (enable)
        set.enable().wakeup();
    set.location(config.esc_location_value);
    if (is640b) {
        set.push(nubo::EBackPaperA());
        set.push(nubo::EChangeSpeedA());
        set.push(nubo::EImageA(compress, job.png, job.threshold));
    } else {
        set.push(nubo::EImage(compress, job.png, job.threshold));
    }
    if (config.is_quillet_print)
        set.position().lineRow(afterDot);
    else if ((paperType != 0 && paperType != 2) || !config.enable_position)
        set.lineDot(afterDot);
    else if (is640b)
        set.raw(nubo::Raw::binary(QByteArray(1, '\x0C')));
    else
        set.position();
    if (enable)
        set.stopJob();
    const int after = config.print_after;
    if (after == 2)
        set.cut();
    else if (after == 4)
        set.lineDotCut();
    return set.command().bytes().repeated(std::max(1, job.copies));
}

QByteArray cpclLabel(const DeviceConfigBean &config, const LabelJob &job)
{
    nubo::GenericCPCL set = nubo::CPCL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
    set.push(nubo::CPage(int(std::ceil(job.heightMm * job.dots)), int(std::ceil(job.widthMm * job.dots)),
                         job.copies));
    set.push(nubo::CImage(config.enable_compress, job.png,
                          job.x + job.dots * whole(config.print_offset_x),
                          job.y + job.dots * whole(config.print_offset_y), job.threshold));
    const int paperType = config.paperType;
    if (paperType == 0 || paperType == 2 || config.is_quillet_print)
        set.form();
    set.print();
    return set.command().bytes();
}

QString hexDump(const QByteArray &bytes)
{
    QString out;
    for (qsizetype at = 0; at < bytes.size(); at += 32)
        out += QString::fromLatin1(bytes.mid(at, 32).toHex(' ').toUpper()) + QLatin1Char('\n');
    return out;
}

constexpr const char *kUsage =
    "usage: tagwell-dev commands [--config DEVICE.json] [--lang tspl|esc|cpcl] [--dots N]\n"
    "                            [--width MM] [--height MM] [--copies N] [--threshold N]\n"
    "                            [--x DOTS] [--y DOTS] [--out FILE] IN.png\n"
    "Builds the command stream of one label for the image. The configuration is a printer\n"
    "configuration record (or a printer record holding one under \"attribute\"); --lang\n"
    "overrides its \"command\". The label size defaults to the image size at --dots dots per mm\n"
    "(default 8). Writes the bytes to FILE, or prints them as hex.\n";

int runPrinterCommands(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString configPath, lang, outPath, imagePath;
    LabelJob job;
    std::optional<double> width, height;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            imagePath = arg;
            continue;
        }
        if (i + 1 >= args.size())
            return devUsageError(err, kUsage, QStringLiteral("tagwell-dev commands: %1 needs a value").arg(arg));
        const QString value = args[++i];
        bool ok = true;
        if (arg == QLatin1String("--config"))
            configPath = value;
        else if (arg == QLatin1String("--lang"))
            lang = value.toLower();
        else if (arg == QLatin1String("--out"))
            outPath = value;
        else if (arg == QLatin1String("--dots"))
            job.dots = value.toInt(&ok);
        else if (arg == QLatin1String("--width"))
            width = value.toDouble(&ok);
        else if (arg == QLatin1String("--height"))
            height = value.toDouble(&ok);
        else if (arg == QLatin1String("--copies"))
            job.copies = value.toInt(&ok);
        else if (arg == QLatin1String("--threshold"))
            job.threshold = value.toInt(&ok);
        else if (arg == QLatin1String("--x"))
            job.x = value.toInt(&ok);
        else if (arg == QLatin1String("--y"))
            job.y = value.toInt(&ok);
        else
            return devUsageError(err, kUsage, QStringLiteral("tagwell-dev commands: unknown option %1").arg(arg));
        if (!ok || job.dots <= 0) {
            const QString reason = QStringLiteral("tagwell-dev commands: %1 takes a positive number, not '%2'");
            return devUsageError(err, kUsage, reason.arg(arg, value));
        }
    }
    if (imagePath.isEmpty())
        return devUsageError(err, kUsage);

    DeviceConfigBean labelConfig;
    if (!configPath.isEmpty()) {
        QFile file(configPath);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "tagwell-dev commands: cannot read " << configPath << ": " << file.errorString() << '\n';
            return 1;
        }
        const auto config = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
        if (!config.is_object()) {
            err << "tagwell-dev commands: " << configPath << " is not a JSON object\n";
            return 1;
        }
        // A printer record carries its configuration under "attribute".
        try {
            labelConfig = config.contains("attribute") ? DeviceBean::fromJson(config).attribute
                                                       : DeviceConfigBean::fromJson(config);
        } catch (const NetJsonError &e) {
            err << "tagwell-dev commands: " << configPath << ": " << e.what() << '\n';
            return 1;
        }
    }

    QFile image(imagePath);
    if (!image.open(QIODevice::ReadOnly)) {
        err << "tagwell-dev commands: cannot read " << imagePath << ": " << image.errorString() << '\n';
        return 1;
    }
    job.png = image.readAll();
    const QSize size = QImage::fromData(job.png).size();
    job.widthMm = width.value_or(double(size.width()) / job.dots);
    job.heightMm = height.value_or(double(size.height()) / job.dots);

    const QString language = lang.isEmpty() ? labelConfig.command.toLower() : lang;
    QByteArray bytes;
    try {
        if (language == QLatin1String("esc"))
            bytes = escLabel(labelConfig, job);
        else if (language == QLatin1String("cpcl"))
            bytes = cpclLabel(labelConfig, job);
        else
            bytes = tsplLabel(labelConfig, job);
    } catch (const nubo::NuboException &e) {
        err << "tagwell-dev commands: " << e.what() << '\n';
        return 1;
    }

    if (outPath.isEmpty()) {
        out << hexDump(bytes);
        return 0;
    }
    QFile file(outPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        err << "tagwell-dev commands: cannot write " << outPath << ": " << file.errorString() << '\n';
        return 1;
    }
    out << bytes.size() << " bytes written to " << outPath << '\n';
    return 0;
}

} // namespace nubo_dev

TAGWELL_DEV_COMMAND("commands", "printer byte stream of one label (TSPL, ESC or CPCL) for a PNG", nubo_dev::kUsage,
                    nubo_dev::runPrinterCommands);
