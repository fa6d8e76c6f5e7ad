#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QDateTime>

namespace {

using Json = ApiServer::Json;

QString textOf(const Json &body, const char *key)
{
    return body.is_object() && body.contains(key) && body.at(key).is_string()
               ? QString::fromStdString(body.at(key).get<std::string>())
               : QString();
}

ApiReply showBanners(ApiServer &api, const ApiRequest &request)
{
    if (request.query.queryItemValue(QStringLiteral("position")) != QLatin1String("HOME"))
        return ApiReply::ok(Json::array());
    const QString locale = QString::fromUtf8(request.header("x-locale"));
    const auto banner = [&](const char *id, const char *name, const char *target) {
        const BannerWords words = bannerWords(QLatin1String(name), locale);
        return Json{{"id", id},
                    {"title", (words.title + QLatin1Char(' ') + words.line).toStdString()},
                    {"assets", bannerAddress(api, QLatin1String(name), locale).toStdString()},
                    {"path_to", target},
                    {"position", "HOME"}};
    };
    return ApiReply::ok(api.sample(QStringLiteral("banners"),
                                   Json::array({banner("1", "banner_templates", "https://www.tagwell.example/templates"),
                                                banner("2", "banner_data", "https://www.tagwell.example/data-print")})));
}

// Renames one of the user's templates (the list "templates:<user>" the template endpoints keep).
ApiReply updateDescribe(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    const QString id = textOf(body, "id");
    const QString title = textOf(body, "title");
    if (id.isEmpty() || title.isEmpty())
        return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QStringLiteral("id and title are needed"));
    const QString name = QStringLiteral("templates:%1").arg(request.userId);
    std::optional<Json> templates = api.document(name);
    if (templates && templates->is_array()) {
        for (Json &stored : *templates) {
            if (textOf(stored, "id") != id)
                continue;
            stored["title"] = title.toStdString();
            stored["utime"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
            api.setDocument(name, *templates);
            return ApiReply::ok(stored);
        }
    }
    return ApiReply::failure(1, QStringLiteral("NOT_FOUND"), QStringLiteral("no such item"));
}

} // namespace

void registerMenuEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/banner/show"), showBanners);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/template/update-describe"), updateDescribe,
                 ApiServer::Access::user);
}
