#include "app/bean/template_file.h"

#include "app/net/net_json_extension.h"
#include "app/utils/cache/cache_helper.h"
#include "json_input/json_input.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

std::optional<long long> versionNumber(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const long long number = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

QByteArray TemplateFile::encode(const TemplateBean &bean)
{
    Json json = bean.toJson();
    // What a newer version wrote into the file goes back as it was; a member this version writes stays its
    // own, except a newer version.
    if (!bean.fileKeptMembers.isEmpty()) {
        const Json kept = JsonInput::parse(bean.fileKeptMembers);
        if (kept.is_object()) {
            for (const auto &[key, value] : kept.items()) {
                const auto ours = json.find(key);
                if (ours == json.end())
                    json[key] = value;
                else if (key == "version" && versionNumber(value) > versionNumber(*ours))
                    *ours = value;
            }
        }
    }
    return QByteArray::fromStdString(json.dump());
}

TemplateFile::ReadResult TemplateFile::decode(const QByteArray &bytes)
{
    QString why;
    const nlohmann::ordered_json json = JsonInput::parse(bytes, &why);
    if (json.is_discarded())
        return {std::nullopt, QStringLiteral("not JSON: %1").arg(why), {}};
    if (!json.is_object())
        return {std::nullopt, QStringLiteral("not a JSON object but %1").arg(QLatin1String(json.type_name())), {}};
    try {
        ReadResult read;
        read.bean = TemplateBean::fromJsonNamingRefused(json, read.refused);
        const Json written = std::as_const(*read.bean).toJson();
        Json kept = Json::object();
        for (const auto &[key, value] : json.items()) {
            const auto ours = written.find(key);
            if (ours == written.end() || (key == "version" && versionNumber(value) > versionNumber(*ours)))
                kept[key] = value;
        }
        if (!kept.empty())
            read.bean->fileKeptMembers = QByteArray::fromStdString(kept.dump());
        return read;
    } catch (const NetJsonError &error) {
        return {std::nullopt, QString::fromStdString(error.what()), {}};
    }
}

TemplateFile::ReadResult TemplateFile::read(const QString &path)
{
    if (!QFile::exists(path))
        return {std::nullopt, QStringLiteral("no such file"), {}};
    const auto content = CacheHelper::readFile(path);
    if (!content)
        return {std::nullopt, QStringLiteral("cannot be read as UTF-8 text"), {}};
    if (const auto *text = std::get_if<QString>(&*content))
        return decode(text->toUtf8());
    return decode(std::get<QByteArray>(*content));
}

std::optional<QString> TemplateFile::write(const QString &path, const TemplateBean &bean)
{
    return CacheHelper::writeFile(path, encode(bean));
}
