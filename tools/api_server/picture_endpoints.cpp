#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QFile>

namespace {

constexpr const char *picturePath = "/pictures/";

// The server's own drawings (banners, template covers, the avatar), so a development run shows pictures.
ApiReply servePicture(ApiServer &, const ApiRequest &request)
{
    const QString name = request.path.mid(int(qstrlen(picturePath)));
    if (name.contains(QLatin1Char('/')) || !name.endsWith(QLatin1String(".svg")))
        return ApiReply::bytes(404, "no such picture", "text/plain");
    QFile file(QStringLiteral(":/api_pictures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return ApiReply::bytes(404, "no such picture", "text/plain");
    return ApiReply::bytes(200, file.readAll(), "image/svg+xml");
}

} // namespace

QString pictureAddress(const ApiServer &server, const QString &name)
{
    return server.origin() + QLatin1String(picturePath) + name + QStringLiteral(".svg");
}

void registerPictureEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QLatin1String(picturePath) + QStringLiteral("*"), servePicture);
}
