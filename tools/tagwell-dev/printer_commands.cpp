// tagwell-dev commands: the printer byte stream of one label (TSPL, ESC or CPCL) for a PNG image.
#include "dev_command.h"

#include "nubo/nubo_exception.h"
#include "plugins/printer/printer_manager.h"

#include "app/bean/device_bean.h"
#include "app/net/net_json_extension.h"
#include "json_input/json_input.h"

#include <QFile>
#include <QImage>

#include <nlohmann/json.hpp>

namespace nubo_dev {

// Builds the bytes that a label printer would receive for one image and writes them to a file or
// prints them as hex. The arguments go into a RenderArg and a few optionals; the configuration,
// the image and the resolution then complete that job, and PrinterManager renders it. The
// resolution has to be settled before the label size, whose defaults are pixels divided by dots
// per mm. Wrong arguments end through devUsageError, while a file or a rendering that fails gives
// a message on err and exit code 1. The hex form holds 32 bytes a line, so 70 bytes print as lines
// of 32, 32 and 6.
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
    "overrides its \"command\". --dots defaults to the dots per mm of the configuration's \"dpi\"; the\n"
    "label size defaults to the image size at that resolution. Writes the bytes to FILE, or prints\n"
    "them as hex.\n";

int runPrinterCommands(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString configPath, lang, outPath, imagePath;
    // Copies, threshold, x and y keep the defaults of RenderArg unless an option below replaces
    // them.
    RenderArg job;
    // These stay empty when the option is absent, so that the defaults can be worked out later
    // from the configuration and the image.
    std::optional<int> dots;
    std::optional<double> width, height;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            imagePath = arg;
            continue;
        }
        if (i + 1 >= args.size())
            return devUsageError(err, kUsage, QStringLiteral("tagwell-dev commands: %1 needs a value").arg(arg));
        // The value is taken without looking at its first characters, so "--x -5" reads -5 as the
        // offset and not as an image path.
        const QString value = args[++i];
        bool ok = true;
        if (arg == QLatin1String("--config"))
            configPath = value;
        else if (arg == QLatin1String("--lang"))
            lang = value.toLower();
        else if (arg == QLatin1String("--out"))
            outPath = value;
        else if (arg == QLatin1String("--dots"))
            dots = value.toInt(&ok);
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
        // The test runs after each option, so the message can name the one at fault. An absent
        // --dots counts as 1 and passes; "--dots 0" stops here, because the number is a divisor
        // further down.
        if (!ok || dots.value_or(1) <= 0) {
            const QString reason = QStringLiteral("tagwell-dev commands: %1 takes a positive number, not '%2'");
            return devUsageError(err, kUsage, reason.arg(arg, value));
        }
    }
    if (imagePath.isEmpty())
        return devUsageError(err, kUsage);

    // Without --config the record keeps its default values, and only --lang changes it.
    DeviceConfigBean labelConfig;
    if (!configPath.isEmpty()) {
        QFile file(configPath);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "tagwell-dev commands: cannot read " << configPath << ": " << file.errorString() << '\n';
            return 1;
        }
        QString why;
        const auto config = JsonInput::parse(file.readAll(), &why);
        // Text that does not parse and valid JSON of another kind, such as an array, both end
        // here; the parser's reason is added only if it gave one.
        if (!config.is_object()) {
            err << "tagwell-dev commands: " << configPath << " is not a JSON object"
                << (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)) << '\n';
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
    job.image = QImage::fromData(image.readAll());
    // Applied after the configuration is read, so that --lang wins over the record's own command.
    // The option was lowered when parsed and is raised here, so "Tspl" and "tspl" both become
    // "TSPL".
    if (!lang.isEmpty())
        labelConfig.command = lang.toUpper();
    job.device.attribute = labelConfig;
    // With --dots the resolution of the configuration is never asked for, so a configuration that
    // has no usable one can still be rendered.
    if (dots) {
        job.dpi.dotn = *dots;
    } else {
        try {
            job.dpi = PrinterManager::resolution(labelConfig);
        } catch (const PrintJobError &e) {
            err << "tagwell-dev commands: " << e.what() << '\n';
            return 1;
        }
    }
    const QSize size = job.image->size();
    // The division is done in double to keep fractions of a millimetre: 100 pixels at 8 dots per
    // mm give 12.5 mm, and 384 pixels give 48 mm. Width and height default separately, so giving
    // one leaves the other tied to the image.
    job.width = width.value_or(double(size.width()) / job.dpi.dotn);
    job.height = height.value_or(double(size.height()) / job.dpi.dotn);

    QByteArray bytes;
    try {
        // The whole stream is built before the output file is opened, so a failed rendering leaves
        // an existing file untouched.
        bytes = PrinterManager::renderWithItem(job);
    } catch (const nubo::NuboException &e) {
        err << "tagwell-dev commands: " << e.what() << '\n';
        return 1;
    }

    if (outPath.isEmpty()) {
        out << hexDump(bytes);
        return 0;
    }
    QFile file(outPath);
    // Opening for writing empties an existing file. A short write and the -1 of a failed one both
    // differ from the size, so a single comparison covers them.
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
