// tagwell-dev read-sheet: what the server makes of a spreadsheet or CSV file, asked the way the import dialog
// asks, through a local API server of the command's own.
#include "dev_await.h"
#include "dev_command.h"

#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "app/net/net_host.h"
#include "app/net/request_upload_client.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/file_util.h"
#include "kesql/data_source_bean.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace read_sheet_dev {

using Json = nlohmann::ordered_json;

// Sends a file through an API server running in this process and prints what the server read from
// it as one line of JSON. The cache, the server, the client's address and the user's token are set
// up in that order, before the first request. Three requests follow: the upload gives a link, the
// link is registered as a document, and the same link is then read as a sheet. They run one after
// another, and a failure at one of them ends the command with exit code 1.
constexpr const char *kUsage =
    "usage: tagwell-dev read-sheet FILE [--sheet NAME] [--encoding NAME]\n"
    "Starts the local API server on a free loopback port over a temporary folder, uploads FILE (xlsx, xls or\n"
    "CSV) to it as a signed-in user's data document, asks it for the sheet NAME (the first when not given) in\n"
    "the character set NAME (else the one FILE's bytes suggest) and prints {\"sheets\",\"head\",\"data\"} as JSON.\n";

// The limit holds for each request on its own, so the three waits together can last about 90
// seconds.
constexpr int kTimeoutMs = 30000;

// The JSON library takes std::string and not QString, and toStdString() yields the UTF-8 that JSON
// text needs.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString path;
    std::optional<QString> sheet;
    std::optional<QString> encoding;
    for (qsizetype at = 0; at < args.size(); ++at) {
        const bool isSheet = args[at] == QLatin1String("--sheet");
        const bool option = isSheet || args[at] == QLatin1String("--encoding");
        // An option in last place has no value; it fails this test and the next one and so ends in
        // the usage error, as does a second file path.
        if (option && at + 1 < args.size()) {
            (isSheet ? sheet : encoding) = args[at + 1];
            ++at;
        } else if (!option && !args[at].startsWith(QLatin1String("--")) && path.isEmpty()) {
            path = args[at];
        } else {
            return devUsageError(err, kUsage);
        }
    }
    if (path.isEmpty())
        return devUsageError(err, kUsage, QStringLiteral("FILE is missing"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "tagwell-dev read-sheet: cannot read " << path << '\n';
        return 1;
    }
    // Read once, since the same bytes are uploaded, used to guess the character set and counted
    // for the registration.
    const QByteArray bytes = file.readAll();
    const QString fileName = QFileInfo(path).fileName();

    // Declared before the server, so it is destroyed after it: the server's folder exists for as
    // long as the server does.
    QTemporaryDir folder;
    CacheUtil::init(folder.filePath(QStringLiteral("support")), std::make_unique<MemoryCredentialStore>());
    ApiServer server(folder.filePath(QStringLiteral("api")));
    if (!server.start()) {
        err << "tagwell-dev read-sheet: the local API server cannot listen\n";
        return 1;
    }
    // The origin is taken after start(), when the server is listening, and is put in the
    // environment before configNet() sets up the client.
    qputenv(NetHost::developmentVariable, server.origin().toUtf8());
    netClient().configNet();
    // The sink holds a reference to err, so it must not be called once that stream is gone.
    netClient().setMessageSink([&err](const QString &text) { err << "tagwell-dev read-sheet: " << text << '\n'; });
    // The user is added before the token is issued, and both calls must use the same name.
    server.addUser(QStringLiteral("read-sheet"));
    netClient().storeToken(server.issueToken(QStringLiteral("read-sheet")));

    const QFuture<QString> uploaded = RequestUploadClient::uploadFileData(bytes, fileName);
    // The order of the tests matters: result() would block on an unfinished future, so it is read
    // only after devAwait reports the end. An empty link counts as a failed upload.
    if (!devAwait(uploaded, kTimeoutMs) || uploaded.result().isEmpty()) {
        err << "tagwell-dev read-sheet: the upload failed\n";
        return 1;
    }
    const QString link = uploaded.result();
    // An --encoding given by the user wins over the guess. Registration and reading both use this
    // one value, so that they agree on the character set.
    const QString charset = encoding.value_or(FileUtil::fileEncodingName(bytes));
    // Registered as the upload dialog registers it, so a CSV sheet takes the document's name.
    const QFuture<std::optional<Json>> registered = netClient().post<Json>(
        QStringLiteral("/api/v1/document/upload"),
        {{"type", FileUtil::isCsv(path) ? "CSV" : "EXCEL"},
         {"name", utf8(fileName)},
         {"link", utf8(link)},
         {"extension", utf8(FileUtil::fileExtensionName(path))},
         {"encoding", utf8(charset)},
         {"sz", bytes.size()}});
    if (!devAwait(registered, kTimeoutMs) || !registered.result()) {
        err << "tagwell-dev read-sheet: the document could not be registered\n";
        return 1;
    }

    // The sheet is passed on as an optional, so "no sheet named" stays distinct from a name that
    // is empty.
    const QFuture<std::optional<DataSourceBean>> read =
        FileUtil::docCloudReadSheet(DocBean({.link = link, .encoding = charset}), sheet);
    // No answer in time and an answer without a sheet are told apart, because the first says
    // nothing about whether the file is readable.
    if (!devAwait(read, kTimeoutMs)) {
        err << "tagwell-dev read-sheet: timed out: the server gave no answer within " << kTimeoutMs / 1000
            << " s while reading " << path << '\n';
        return 1;
    }
    if (!read.result()) {
        err << "tagwell-dev read-sheet: the server could not read " << path << '\n';
        return 1;
    }
    out << QString::fromStdString(read.result()->toJson().dump()) << '\n';
    return 0;
}

} // namespace read_sheet_dev

TAGWELL_DEV_COMMAND("read-sheet", "prints the sheets, head and rows the local API server reads from FILE",
                    read_sheet_dev::kUsage, read_sheet_dev::run);
