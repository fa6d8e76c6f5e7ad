/*
 * Hands out upload tickets, stores the files uploaded with them under the data directory, and
 * serves those files back. Asking for a ticket saves its form fields as a document and the
 * caller's token as a timed secret, both under the same new key. An upload must match both; the
 * secret goes once the file is stored, while the document stays. That document later shows that a
 * key was handed out here when an address is turned back into a file path.
 */
#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

namespace {

using Json = ApiServer::Json;

constexpr const char *bucketName = "tagwell";
constexpr const char *storagePath = "/oss";
constexpr qsizetype kMaxNameBytes = 255;

struct FormPart {
    QString name;
    QByteArray content;
};

QByteArray boundaryOf(const QByteArray &contentType)
{
    const int at = contentType.indexOf("boundary=");
    if (at < 0)
        return {};
    // The 9 is the length of "boundary=". A header ending in `boundary="xY7"; charset=utf-8` is
    // cut to `"xY7"` here and loses its quotes below, giving xY7.
    QByteArray boundary = contentType.mid(at + 9);
    const int end = boundary.indexOf(';');
    if (end >= 0)
        boundary.truncate(end);
    boundary = boundary.trimmed();
    // A lone quote both starts and ends with a quote, so the length check keeps it from passing as
    // a pair.
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    return boundary;
}

// The parts of a multipart/form-data body in order; empty when the body is not one.
QList<FormPart> formParts(const QByteArray &body, const QByteArray &boundary)
{
    QList<FormPart> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        start += 2; // the line break after the delimiter
        // The line break before a delimiter belongs to the delimiter, so the content keeps exactly
        // the bytes that were sent.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        // A part with no delimiter after it is dropped and the parts before it are kept. An upload
        // cut off inside its file therefore ends with "key", which storeObject refuses.
        if (next < 0)
            break;
        const QByteArray part = body.mid(start, next - start);
        const qsizetype headerEnd = part.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        // The word boundary keeps `filename="a.png"` from being read as the name, whichever of the
        // two comes first.
        static const QRegularExpression nameExpression(QStringLiteral("\\bname=\"([^\"]*)\""));
        const auto match = nameExpression.match(QString::fromUtf8(part.left(headerEnd)));
        parts.append({match.hasMatch() ? match.captured(1) : QString(), part.mid(headerEnd + 4)});
        // Skips only the line break, so that `at` stands on the delimiter again, as it does for
        // the first part.
        at = next + 2;
    }
    return parts;
}

// Only ASCII is left, so its length is its length in bytes.
QString safeFileName(const QString &name)
{
    // These are the characters storedObjectFile accepts in a key's last piece; change both
    // together, or stored names stop matching there.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // Directories are dropped before the replacement: "a/b c.png" becomes "b_c.png", not
    // "a_b_c.png". A name that ends up empty or starts with a dot gets "file" in front, so ".."
    // becomes "file..".
    QString safe = QFileInfo(name).fileName().replace(unsafe, QStringLiteral("_"));
    return safe.isEmpty() || safe.startsWith(QLatin1Char('.')) ? QStringLiteral("file") + safe : safe;
}

QString objectsRoot(const ApiServer &server)
{
    return QDir(server.dataDir()).filePath(QStringLiteral("objects"));
}

// The file behind a stored object's path below storagePath; empty when the path leaves the store.
QString objectFile(const ApiServer &server, const QString &objectPath)
{
    const QString root = QDir::cleanPath(objectsRoot(server));
    // Resolving the ".." pieces first makes the prefix test meaningful: "tagwell/../../x" ends up
    // outside the root and gives an empty path. The slash in the test also keeps out a sibling
    // directory whose name merely begins with "objects".
    const QString file = QDir::cleanPath(root + QLatin1Char('/') + objectPath);
    return file.startsWith(root + QLatin1Char('/')) ? file : QString();
}

QString ticketName(const QString &key)
{
    return QStringLiteral("ticket:") + key;
}

// The token that asked for a ticket, kept in memory while the ticket may be used: a ticket serves one
// upload, within this time, while that sign-in lasts.
QString grantName(const QString &key)
{
    return QStringLiteral("upload:") + key;
}
constexpr qint64 kTicketLifetimeMs = 15 * 60'000;

ApiReply presign(ApiServer &server, const ApiRequest &request)
{
    const Json body = request.json();
    const QString fileName =
        body.is_object() && body.value("filename", Json()).is_string()
            ? QString::fromStdString(body.at("filename").get<std::string>())
            : QString();
    if (fileName.trimmed().isEmpty())
        return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QStringLiteral("filename missing"));
    // The object becomes a file of this name, and a file system takes no longer one; refused here rather
    // than when the upload is stored.
    const QString stored = safeFileName(fileName);
    if (stored.size() > kMaxNameBytes)
        return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"),
                                 QStringLiteral("filename longer than %1 bytes").arg(kMaxNameBytes));
    // Id128 gives 32 hex digits without braces or hyphens, the shape storedObjectFile expects. A
    // fresh one for each ticket keeps two uploads of the same file name apart.
    const QString key = QStringLiteral("uploads/%1/%2").arg(QUuid::createUuid().toString(QUuid::Id128), stored);
    // The order matters: storeObject compares the form's parts with these members position by
    // position.
    const Json fields = {{"policy", QUuid::createUuid().toString(QUuid::Id128).toStdString()},
                         {"x-signature", QUuid::createUuid().toString(QUuid::Id128).toStdString()}};
    server.setDocument(ticketName(key), fields);
    server.keepSecret(grantName(key), QString::fromUtf8(request.header("Authorization")), kTicketLifetimeMs);
    const auto prefix = server.document(QStringLiteral("storage_prefix"));
    return ApiReply::ok({{"bucket", bucketName},
                         {"endpoint", (server.origin() + QLatin1String(storagePath)).toStdString()},
                         {"key", key.toStdString()},
                         {"prefix", prefix && prefix->is_string() ? prefix->get<std::string>() : ""},
                         {"presigned", fields}});
}

// The form must carry the ticket's fields in order, then "key", then "file", as object storage demands.
ApiReply storeObject(ApiServer &server, const ApiRequest &request)
{
    // "/oss" is 4 characters, so for "/oss/tagwell" the bucket starts at 5.
    const QString bucket = request.path.mid(int(qstrlen(storagePath)) + 1);
    const QList<FormPart> parts = formParts(request.body, boundaryOf(request.header("Content-Type")));
    const auto forbidden = [] { return ApiReply::bytes(403, "ticket does not match the form", "text/plain"); };
    if (bucket != QLatin1String(bucketName) || parts.size() < 2 || parts.constLast().name != QLatin1String("file")
        || parts.at(parts.size() - 2).name != QLatin1String("key"))
        return forbidden();
    const QString key = QString::fromUtf8(parts.at(parts.size() - 2).content);
    const auto fields = server.document(ticketName(key));
    // Everything before "key" and "file" must be ticket fields. With the two fields presign makes,
    // a form has exactly four parts.
    if (!fields || !fields->is_object() || qsizetype(fields->size()) != parts.size() - 2)
        return forbidden();
    qsizetype index = 0;
    for (const auto &[name, value] : fields->items()) {
        const FormPart &part = parts.at(index++);
        if (part.name.toStdString() != name || !value.is_string() || part.content.toStdString() != value.get<std::string>())
            return forbidden();
    }
    const auto token = server.secret(grantName(key));
    if (!token)
        return ApiReply::bytes(403, "the ticket was used or has expired", "text/plain");
    // The token was kept at presign, so signing out in between ends the ticket too.
    if (server.userOfToken(*token).isEmpty())
        return ApiReply::bytes(403, "the sign-in that asked for the ticket has ended", "text/plain");
    const QString file = objectFile(server, bucket + QLatin1Char('/') + key);
    QSaveFile out(file);
    // An empty path is refused before any directory is made. Permissions are narrowed before the
    // content is written, and QSaveFile puts the file in place only at commit, so a failed write
    // leaves no partial object.
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path()) || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !out.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || out.write(parts.constLast().content) != parts.constLast().content.size() || !out.commit())
        return ApiReply::bytes(500, "cannot store the object: " + out.errorString().toUtf8(), "text/plain");
    // Dropped only after the commit, so an upload that failed to store can be tried again with the
    // same ticket while it lasts.
    server.forgetSecret(grantName(key));
    return ApiReply::bytes(204, {}, "text/plain");
}

// Sent from the file a piece at a time: a client that asks for an object many times over holds no copy of it.
ApiReply serveObject(ApiServer &server, const ApiRequest &request)
{
    QFile file(objectFile(server, request.path.mid(int(qstrlen(storagePath)) + 1)));
    // A path that leaves the store, a directory and an unreadable file all get the same answer as
    // a missing object.
    if (file.fileName().isEmpty() || !QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return ApiReply::bytes(404, "no such object", "text/plain");
    return ApiReply::file(file.fileName(), file.size(), "application/octet-stream");
}

} // namespace

QString storedObjectFile(const ApiServer &server, const QString &address)
{
    // Only the exact shape of a key presign hands out, so no address can walk to another file.
    static const QRegularExpression keyShape(QStringLiteral("^uploads/[0-9a-f]{32}/[A-Za-z0-9._-]+$"));
    QStringList bases{server.origin() + QLatin1String(storagePath) + QLatin1Char('/') + QLatin1String(bucketName)};
    const auto prefix = server.document(QStringLiteral("storage_prefix"));
    // An empty prefix is left out because the base would then be a bare slash, which any address
    // starting with one would match.
    if (prefix && prefix->is_string() && !prefix->get<std::string>().empty())
        bases.append(QString::fromStdString(prefix->get<std::string>()));
    for (const QString &base : std::as_const(bases)) {
        if (!address.startsWith(base + QLatin1Char('/')))
            continue;
        const QString key = address.mid(base.size() + 1);
        // The right shape is not enough: the key must also have a ticket document. The first base
        // that matches decides, and a refusal here does not go on to the next.
        if (!keyShape.match(key).hasMatch() || !server.document(ticketName(key)))
            return {};
        const QString file = objectFile(server, QLatin1String(bucketName) + QLatin1Char('/') + key);
        return QFileInfo(file).isFile() ? file : QString();
    }
    return {};
}

void registerStorageEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/oss/presigned"), presign, ApiServer::Access::user);
    // Uploads are routed without Access::user; storeObject relies on the ticket and on the token
    // kept with it.
    server.route(QStringLiteral("POST"), QLatin1String(storagePath) + QStringLiteral("/*"), storeObject);
    server.route(QStringLiteral("GET"), QLatin1String(storagePath) + QStringLiteral("/*"), serveObject);
}
