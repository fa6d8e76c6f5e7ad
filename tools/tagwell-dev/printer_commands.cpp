// tagwell-dev commands: the printer byte stream of one label (TSPL, ESC or CPCL) for a PNG image.
#include "dev_command.h"

#include "nubo/fake_connected_device.h"
#include "nubo/generic_cpcl.h"
#include "nubo/generic_esc.h"
#include "nubo/generic_tspl.h"
#include "nubo/nubo_exception.h"

#include <QFile>
#include <QImage>

#include <cmath>

namespace nubo_dev {

// The printer configuration keys one label needs, read as leniently as the stored records are:
// numbers may come as text, flags as "1"/"0", and a missing or unreadable value keeps its default.
class LabelConfig {
public:
    explicit LabelConfig(const nlohmann::ordered_json &json) : m_json(json) {}

    QString text(const char *key, const QString &fallback) const
    {
        const auto it = m_json.find(key);
        if (it == m_json.end() || it->is_null())
            return fallback;
        if (it->is_string())
            return QString::fromStdString(it->get<std::string>());
        return QString::fromStdString(it->dump());
    }
    double number(const char *key, double fallback) const
    {
        const auto it = m_json.find(key);
        if (it != m_json.end() && it->is_number())
            return it->get<double>();
        bool ok = false;
        const double value = text(key, {}).toDouble(&ok);
        return ok ? value : fallback;
    }
    int whole(const char *key, int fallback) const { return int(std::trunc(number(key, fallback))); }
    bool flag(const char *key, bool fallback) const
    {
        const auto it = m_json.find(key);
        if (it == m_json.end() || it->is_null())
            return fallback;
        if (it->is_boolean())
            return it->get<bool>();
        return text(key, {}) == QLatin1String("1") || text(key, {}) == QLatin1String("true");
    }

private:
    nlohmann::ordered_json m_json;
};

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

QByteArray tsplLabel(const LabelConfig &config, const LabelJob &job)
{
    nubo::GenericTSPL set = nubo::TSPL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
    set.push(nubo::TPage(int(std::ceil(job.widthMm)), int(std::ceil(job.heightMm))));
    if (!config.flag("is_quillet_print", false)) {
        switch (config.whole("paperType", 0)) {
        case 0:
            set.label(config.whole("print_margin", 3));
            break;
        case 1:
            set.continuous();
            break;
        case 2:
            set.bline(config.whole("print_margin", 3));
            break;
        default:
            break;
        }
    }
    if (!config.flag("enable_def_speed", true))
        set.speed(config.whole("print_speed_value", 6));
    if (!config.flag("enable_def_density", true))
        set.density(config.whole("print_density_value", 8));
    set.ribbon(config.whole("print_method", 0) == 1);
    set.push(nubo::TDirection());
    const int after = config.whole("print_after", 0);
    set.tear(after == 1).cut(after == 2).peel(after == 3);
    set.autodot(config.flag("isVirtualize", false)).offset(config.whole("print_offset", 0)).cls();
    set.push(nubo::TImage(config.flag("enable_compress", true), job.png, job.threshold,
                          job.x + job.dots * config.whole("print_offset_x", 0),
                          job.y + job.dots * config.whole("print_offset_y", 0)));
    set.print(job.copies);
    return set.command().bytes();
}

QByteArray escLabel(const LabelConfig &config, const LabelJob &job)
{
    nubo::GenericESC set = nubo::ESC::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
    const bool enable = config.flag("enable_enable", true);
    const bool is640b = config.flag("is_640b_model", false);
    const bool compress = config.flag("enable_compress", true);
    const int paperType = config.whole("paperType", 0);
    const int afterDot = config.whole("print_after_dot", 0);
    set.push(nubo::EReSetA());
    if (enable)
        set.enable().wakeup();
    set.location(config.whole("esc_location_value", 1));
    if (is640b) {
        set.push(nubo::EBackPaperA());
        set.push(nubo::EChangeSpeedA());
        set.push(nubo::EImageA(compress, job.png, job.threshold));
    } else {
        set.push(nubo::EImage(compress, job.png, job.threshold));
    }
    if (config.flag("is_quillet_print", false))
        set.position().lineRow(afterDot);
    else if ((paperType != 0 && paperType != 2) || !config.flag("enable_position", true))
        set.lineDot(afterDot);
    else if (is640b)
        set.raw(nubo::Raw::binary(QByteArray(1, '\x0C')));
    else
        set.position();
    if (enable)
        set.stopJob();
    const int after = config.whole("print_after", 0);
    if (after == 2)
        set.cut();
    else if (after == 4)
        set.lineDotCut();
    return set.command().bytes().repeated(std::max(1, job.copies));
}

QByteArray cpclLabel(const LabelConfig &config, const LabelJob &job)
{
    nubo::GenericCPCL set = nubo::CPCL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
    set.push(nubo::CPage(int(std::ceil(job.heightMm * job.dots)), int(std::ceil(job.widthMm * job.dots)),
                         job.copies));
    set.push(nubo::CImage(config.flag("enable_compress", true), job.png,
                          job.x + job.dots * config.whole("print_offset_x", 0),
                          job.y + job.dots * config.whole("print_offset_y", 0), job.threshold));
    const int paperType = config.whole("paperType", 0);
    if (paperType == 0 || paperType == 2 || config.flag("is_quillet_print", false))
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

int runPrinterCommands(const QStringList &args, QTextStream &out, QTextStream &err)
{
    static const char usage[] =
        "usage: tagwell-dev commands [--config DEVICE.json] [--lang tspl|esc|cpcl] [--dots N]\n"
        "                            [--width MM] [--height MM] [--copies N] [--threshold N]\n"
        "                            [--x DOTS] [--y DOTS] [--out FILE] IN.png\n"
        "Builds the command stream of one label for the image. The configuration is a printer\n"
        "configuration record (or a printer record holding one under \"attribute\"); --lang\n"
        "overrides its \"command\". The label size defaults to the image size at --dots dots per mm\n"
        "(default 8). Writes the bytes to FILE, or prints them as hex.\n";
    QString configPath, lang, outPath, imagePath;
    LabelJob job;
    std::optional<double> width, height;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << usage;
            return 0;
        }
        if (!arg.startsWith(QLatin1String("--"))) {
            imagePath = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "tagwell-dev commands: " << arg << " needs a value\n" << usage;
            return 2;
        }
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
        else {
            err << "tagwell-dev commands: unknown option " << arg << '\n' << usage;
            return 2;
        }
        if (!ok || job.dots <= 0) {
            err << "tagwell-dev commands: " << arg << " takes a positive number, not '" << value << "'\n";
            return 2;
        }
    }
    if (imagePath.isEmpty()) {
        err << usage;
        return 2;
    }

    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    if (!configPath.isEmpty()) {
        QFile file(configPath);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "tagwell-dev commands: cannot read " << configPath << ": " << file.errorString() << '\n';
            return 1;
        }
        config = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
        if (!config.is_object()) {
            err << "tagwell-dev commands: " << configPath << " is not a JSON object\n";
            return 1;
        }
        if (config.contains("attribute") && config["attribute"].is_object())
            config = nlohmann::ordered_json(config["attribute"]);
    }
    const LabelConfig labelConfig(config);

    QFile image(imagePath);
    if (!image.open(QIODevice::ReadOnly)) {
        err << "tagwell-dev commands: cannot read " << imagePath << ": " << image.errorString() << '\n';
        return 1;
    }
    job.png = image.readAll();
    const QSize size = QImage::fromData(job.png).size();
    job.widthMm = width.value_or(double(size.width()) / job.dots);
    job.heightMm = height.value_or(double(size.height()) / job.dots);

    const QString language = lang.isEmpty() ? labelConfig.text("command", QStringLiteral("TSPL")).toLower() : lang;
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

TAGWELL_DEV_COMMAND("commands", "printer byte stream of one label (TSPL, ESC or CPCL) for a PNG",
                    nubo_dev::runPrinterCommands);
