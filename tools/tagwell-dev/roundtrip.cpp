// tagwell-dev roundtrip FILE: reads a label document with the editor's readers and writes it back.
#include "dev_command.h"

#include "label_document/entity/label_template_storage.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace roundtrip_command {

// Reads a label document into the editor's storage and prints what that storage writes, so
// comparing input and output shows what reading and saving change.
constexpr const char *kUsage =
    "usage: tagwell-dev roundtrip FILE\n"
    "  Reads a label document {\"schema\", \"templates\"} as the editor reads it and prints it as the editor\n"
    "  writes it. A document that cannot be read is reported with the node and key at fault; the exit code is 1.\n";

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // A leading dash is refused as an unknown option; a file with such a name can be passed as
    // "./-name".
    if (args.size() != 1 || args.front().startsWith(QLatin1Char('-')))
        return devUsageError(err, kUsage);
    QFile file(args.front());
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot open " << args.front() << ": " << file.errorString() << "\n";
        return 1;
    }
    // The result tests false when reading failed, and then carries the error; its storage is used
    // only after this check.
    const auto read = LabelTemplateStorage::read(file.readAll());
    if (!read) {
        err << args.front() << ": " << read.error << "\n";
        return 1;
    }
    out << QString::fromUtf8(read.storage->toJsonText()) << "\n";
    return 0;
}

} // namespace roundtrip_command

TAGWELL_DEV_COMMAND("roundtrip", "read a label document and write it back as the editor writes it",
                    roundtrip_command::kUsage, roundtrip_command::run);
