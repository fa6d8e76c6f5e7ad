// tagwell-dev tqz: reads a template document file as the application does and writes it back.
#include "dev_command.h"

#include "app/bean/template_file.h"
#include "app/utils/unit_util.h"

namespace {

// Reads a template document file, prints its title and size, and writes it out again when an
// output path is given. The bean that was read is the one handed to the writer, so a second read
// of the output shows what writing changes.
constexpr const char *kUsage =
    "usage: tagwell-dev tqz IN.tqz [-o OUT.tqz]\n"
    "Reads a template document, prints its title and label size, and with -o writes it as the\n"
    "application writes template files. An unreadable file exits with 1 and writes nothing; a value the\n"
    "record refuses (a negative size) is named on stderr and read as absent.\n";

int runTqz(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString inPath, outPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // A "-o" without a path matches neither this branch nor the next, as it starts with a
        // dash, and ends in the usage error.
        if (arg == QLatin1String("-o") && i + 1 < args.size())
            outPath = args[++i];
        else if (!arg.startsWith(QLatin1Char('-')) && inPath.isEmpty())
            inPath = arg;
        else
            return devUsageError(err, kUsage);
    }
    if (inPath.isEmpty())
        return devUsageError(err, kUsage);
    const TemplateFile::ReadResult result = TemplateFile::read(inPath);
    // No bean means the file as a whole was unreadable; the command stops before any output is
    // touched.
    if (!result.bean) {
        err << "tagwell-dev tqz: " << inPath << ": " << result.error << '\n';
        return 1;
    }
    // Refused values are only reported: the bean is still usable, so printing and writing go on
    // and the exit code can still be 0.
    for (const QString &refused : result.refused)
        err << "tagwell-dev tqz: " << inPath << ": " << refused << '\n';
    const TemplateBean &bean = *result.bean;
    out << "title: " << bean.title << '\n'
        << "size: " << UnitUtil::decimal0(bean.width) << " x " << UnitUtil::decimal0(bean.height) << " mm\n";
    if (!outPath.isEmpty() && !TemplateFile::write(outPath, bean)) {
        err << "tagwell-dev tqz: cannot write " << outPath << '\n';
        return 1;
    }
    return 0;
}

} // namespace

TAGWELL_DEV_COMMAND("tqz", "reads a template document file and writes it back (-o)", kUsage, runTqz);
