#include "app/bean/template_file.h"

#include "app/net/net_json_extension.h"
#include "app/utils/cache/cache_helper.h"
#include "json_input/json_input.h"
#include "json_input/kept_members.h"

#include <QFile>
#include <QUtf8StringView>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A byte-order mark, which a text editor may put before the JSON and the text reader leaves out.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Members the record's reader takes and its writer leaves out on purpose ("utime" is not written, the tags are
// written as "tags"): a file's member under one of them is this version's own, never one kept for a newer one.
const std::vector<std::string_view> kReadersOwn = {"utime", "tag"};

} // namespace

QString TemplateFile::faultKey(Fault fault)
{
    switch (fault) {
    case Fault::none: break;
    case Fault::missing: return QStringLiteral("hint_template_file_missing");
    case Fault::notText: return QStringLiteral("hint_template_file_not_text");
    case Fault::damaged: return QStringLiteral("hint_template_file_damaged");
    case Fault::notLabel: return QStringLiteral("hint_template_file_not_label");
    }
    return QString();
}

QByteArray TemplateFile::encode(const TemplateBean &bean)
{
    Json json = bean.toJson();
    // What a newer version wrote into the file goes back as it was; a member this version writes stays its own,
    // except a newer version.
    if (!bean.fileKeptMembers.isEmpty()) {
        const Json kept = JsonInput::parse(bean.fileKeptMembers);
        if (kept.is_object())
            KeptMembers::putBack(json, kept);
    }
    return QByteArray::fromStdString(json.dump());
}

TemplateFile::ReadResult TemplateFile::decode(const QByteArray &bytes)
{
    QString why;
    Json json = JsonInput::parse(bytes, &why);
    if (json.is_discarded())
        return {std::nullopt, QStringLiteral("not JSON: %1").arg(why), {}, Fault::damaged};
    return decodeParsed(std::move(json));
}

TemplateFile::ReadResult TemplateFile::decodeParsed(Json json)
{
    if (!json.is_object())
        return {std::nullopt, QStringLiteral("not a JSON object but %1").arg(QLatin1String(json.type_name())), {},
                Fault::notLabel};
    try {
        ReadResult read;
        read.bean = TemplateBean::fromJsonNamingRefused(json, read.refused);
        // The label's document is most of a label of pictures: once the record holds it, the parsed copy
        // goes, and the members the record writes are found without writing the document again. It is
        // always a member of its own, so never one kept.
        json.erase("editJsonString");
        TemplateBean members = *read.bean;
        members.editJsonString.reset();
        const Json written = std::as_const(members).toJson();
        const Json kept = KeptMembers::of(json, written, kReadersOwn);
        if (!kept.is_null())
            read.bean->fileKeptMembers = QByteArray::fromStdString(kept.dump());
        return read;
    } catch (const NetJsonError &error) {
        return {std::nullopt, QString::fromStdString(error.what()), {}, Fault::notLabel};
    }
}

TemplateFile::ReadResult TemplateFile::read(const QString &path)
{
    if (!QFile::exists(path))
        return {std::nullopt, QStringLiteral("no such file"), {}, Fault::missing};
    QFile file(path);
    const QString unreadable = QStringLiteral("cannot be read as UTF-8 text");
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, unreadable, {}};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, unreadable, {}};
    file.close();
    // Checked in place rather than decoded into a text of twice the file's size only to be encoded again.
    if (CacheHelper::textFileName(path)) {
        if (!QUtf8StringView(bytes).isValidUtf8())
            return {std::nullopt, unreadable, {}, Fault::notText};
        if (bytes.startsWith(kUtf8Mark))
            bytes.remove(0, qsizetype(sizeof(kUtf8Mark) - 1));
    }
    QString why;
    Json json = JsonInput::parse(bytes, &why);
    if (json.is_discarded())
        return {std::nullopt, QStringLiteral("not JSON: %1").arg(why), {}, Fault::damaged};
    // The bytes go before the record is made of what was parsed from them.
    bytes = QByteArray();
    return decodeParsed(std::move(json));
}

std::optional<QString> TemplateFile::write(const QString &path, const TemplateBean &bean)
{
    return CacheHelper::writeFile(path, encode(bean));
}
