/*
 * Answers GET requests for the newest release with a sample, or with null when the query asks for
 * modes and the sample's is not among them.
 */
#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

void registerVersionEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/version/latest"), [](ApiServer &api, const ApiRequest &request) {
        const ApiServer::Json release =
            api.sample(QStringLiteral("version_latest"),
                       {{"id", "1"}, {"version", "V1.5.1"}, {"platform", "WINDOWS"}, {"mode", "TIP"},
                        {"tip_frequency", "DAYS"}, {"content", "Bug fixes"},
                        {"link", "https://www.example.com/tagwell/download"}});
        // Asked for some modes only: a release of another mode is not offered.
        const QStringList modes = request.query.allQueryItemValues(QStringLiteral("modes"));
        // The type is checked first because get throws on a non-string; without a usable mode this
        // stays empty.
        const QString mode = release.is_object() && release.contains("mode") && release["mode"].is_string()
                                 ? QString::fromStdString(release["mode"].get<std::string>())
                                 : QString();
        // With a TIP release, modes=OTHER gets null, while modes=OTHER&modes=TIP gets the release.
        if (!modes.isEmpty() && !modes.contains(mode))
            return ApiReply::ok(nullptr);
        return ApiReply::ok(release);
    });
}
