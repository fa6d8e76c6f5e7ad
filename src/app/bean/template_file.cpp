#include "app/bean/template_file.h"

#include "app/net/net_json_extension.h"
#include "app/utils/cache/cache_helper.h"
#include "json_input/json_input.h"

#include <QFile>

#include <nlohmann/json.hpp>

QByteArray TemplateFile::encode(const TemplateBean &bean)
{
    return QByteArray::fromStdString(bean.toJson().dump());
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
