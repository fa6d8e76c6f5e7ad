// tagwell-dev api-server: the local API server, so the application (TAGWELL_API) and shell clients can talk
// to the product's API without its real hosts.
#include "dev_command.h"

#include "api_server/api_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <limits>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace api_server_dev {

// Runs the API server as a foreground process: the arguments are read as pairs and checked, the
// server is opened on the data folder and started, the publisher accounts are stored, and the
// event loop then runs until a signal stops it. The signal handler cannot capture anything, so it
// finds the write end of a socket pair in the global stopWrite, and a notifier on the read end
// quits the loop. Only the origin goes to the output stream; notes and errors go to the error
// stream. Exit code 1 means the server refused the folder or could not listen.
int stopWrite = -1;

// A stop asked by SIGTERM or SIGINT ends the event loop, so the request log writes what it still holds.
void stopOnSignals(QObject *context)
{
    // A signal handler may only make async-signal-safe calls, and quitting the event loop is not
    // one of them. The handler writes one byte into ends[1] instead, and the loop, woken by
    // ends[0], quits in ordinary code.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    // Set before the handlers are installed below, so no signal finds the descriptor still at -1.
    stopWrite = ends[1];
    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] { QCoreApplication::quit(); });
    struct sigaction action{};
    action.sa_handler = [](int) {
        const char byte = 0;
        [[maybe_unused]] const auto sent = ::write(stopWrite, &byte, 1);
    };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

constexpr const char *kUsage =
    "usage: tagwell-dev api-server --data DIR [--port N] [--publisher ACCOUNT]... [--development-code CODE]\n"
    "  Answers the product's API on 127.0.0.1 (port N, a free one when 0 or absent) until stopped.\n"
    "  Each ACCOUNT (the e-mail address or phone number it signs in with, bound to it) gets the right to\n"
    "  publish templates into the gallery.\n"
    "  Every code the server sends is printed on the error stream (\"verification code ... CODE\"); it serves\n"
    "  once, for its account and purpose, for 10 minutes. With --development-code every account and purpose\n"
    "  also takes CODE (for development only: anyone who can reach the port can sign in as anyone).\n"
    "  Five wrong passwords (or five wrong codes) for an account in a minute pause its sign-in by password (or\n"
    "  by code) for the rest of the minute; a code sent to the account still signs in while passwords wait.\n"
    "  DIR holds api.db (the table requests records the newest requests, their Authorization header,\n"
    "  passwords, codes and tokens redacted) and the stored objects, readable by the owner only. DIR must be\n"
    "  this user's own folder that nobody else may write in.\n"
    "  Prints the origin to point TAGWELL_API at.\n";

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString dataDir;
    int port = 0;
    QStringList publishers;
    QString developmentCode;
    // Options come in pairs, and a last argument without a partner is not looked at here: with
    // "--data d --port" the loop ends after the first pair, and the odd count of 3 is refused
    // below.
    for (qsizetype at = 0; at + 1 < args.size(); at += 2) {
        bool ok = true;
        if (args[at] == QLatin1String("--data"))
            dataDir = args[at + 1];
        else if (args[at] == QLatin1String("--port"))
            port = args[at + 1].toInt(&ok);
        else if (args[at] == QLatin1String("--publisher"))
            publishers << args[at + 1];
        else if (args[at] == QLatin1String("--development-code"))
            developmentCode = args[at + 1];
        else
            ok = false;
        // A port that is no number, or lies outside 0 to 65535, is refused here, before it is
        // narrowed to 16 bits.
        if (!ok || port < 0 || port > std::numeric_limits<quint16>::max() || (args[at] == QLatin1String("--development-code") && args[at + 1].isEmpty()))
            return devUsageError(err, kUsage);
    }
    if (dataDir.isEmpty() || args.size() % 2 != 0)
        return devUsageError(err, kUsage);
    ApiServer server(dataDir);
    if (!server.refused().isEmpty()) {
        err << "tagwell-dev api-server: " << server.refused() << '\n';
        return 1;
    }
    server.setDevelopmentCode(developmentCode);
    if (!server.start(quint16(port))) {
        err << "tagwell-dev api-server: cannot listen on port " << port << '\n';
        return 1;
    }
    for (const QString &account : publishers) {
        const std::string name = account.toStdString();
        // An account the server already knows keeps its record and only gets the access and the
        // contact below set anew; an unknown one starts from a minimal profile named after the
        // account.
        ApiServer::Json record = server.user(account).value_or(
            ApiServer::Json{{"name", name}, {"profile", {{"nickname", name}, {"new_user_flag", false}}}});
        record["access"] = {{"backend", ApiServer::Json::array({{{"path", "/api/v1/template/publish"}}})},
                            {"frontend", ApiServer::Json::array()}};
        // The sign-in dialog takes an e-mail address or a phone number; the account shows it as bound.
        record[account.contains(QLatin1Char('@')) ? "email" : "pnumber"] = name;
        server.addUser(account, record);
    }
    // In place before the origin is printed, so a script that waits for that line can stop the
    // server by signal from then on.
    stopOnSignals(&server);
    out << server.origin() << Qt::endl;
    if (!developmentCode.isEmpty())
        err << "tagwell-dev api-server: every account signs in with the development code " << developmentCode
            << " (--development-code)" << Qt::endl;
    const QDir data(dataDir);
    err << "tagwell-dev api-server: listening on " << server.origin() << "; keeps its request log, users and "
        << "tokens in " << data.absoluteFilePath(QStringLiteral("api.db")) << " and stored objects under "
        << data.absoluteFilePath(QStringLiteral("objects")) << " (owner only, secrets redacted)" << Qt::endl;
    return QCoreApplication::exec();
}

} // namespace api_server_dev

TAGWELL_DEV_COMMAND("api-server", "the local API server on loopback (--data DIR --port N)", api_server_dev::kUsage,
                    api_server_dev::run);
