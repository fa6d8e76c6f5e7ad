// tagwell-dev roundtrip FILE: reads a label document with the editor's readers and writes it back.
#include "dev_command.h"

#include "vevuzevido/entity/label_template_storage.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace roundtrip_command {

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "usage: tagwell-dev roundtrip FILE\n";
        return 2;
    }
    QFile file(args.front());
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot open " << args.front() << ": " << file.errorString() << "\n";
        return 1;
    }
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
                    roundtrip_command::run);
