// The local API server in a temporary folder of its own, with the steps a fixture takes to make it the
// application's host: the network client's requests land on it, the client's messages go where the
// fixture collects them, and a user the server knows can be signed in.
#pragma once

#include "api_server/api_server.h"
#include "app/bean/login_bean.h"
#include "app/net/net_client.h"
#include "app/net/net_host.h"
#include "app/utils/user_util.h"

#include <QFuture>
#include <QTemporaryDir>

#include <functional>

namespace api_server_fixture {

// A base so the folder exists before the server that keeps its state there, and outlives it.
struct ServerFolder {
    QTemporaryDir folder;
};

} // namespace api_server_fixture

class TestApiServer : private api_server_fixture::ServerFolder, public ApiServer {
public:
    using MessageSink = std::function<void(const QString &)>;

    // Every account signs in with the code "123456" as well, as a developer's server started with it does.
    TestApiServer() : ApiServer(folder.path()) { setDevelopmentCode(QStringLiteral("123456")); }

    // Listens on loopback and becomes the host of the application's client, with any error pause of an
    // earlier test forgotten; the client's messages go to `sink` when one is given. False when the server
    // cannot listen.
    [[nodiscard]] bool serveApp(MessageSink sink = {})
    {
        if (!start())
            return false;
        qputenv(NetHost::developmentVariable, origin().toUtf8());
        netClient().configNet();
        if (sink) {
            netClient().setMessageSink(std::move(sink));
            sinkGiven_ = true;
        }
        netClient().clearErrorPause();
        return true;
    }
    // Gives the host back, with the sink and the token this server handed the client.
    void releaseApp()
    {
        if (tokenGiven_)
            netClient().storeToken(QString());
        if (sinkGiven_)
            netClient().setMessageSink({});
        tokenGiven_ = sinkGiven_ = false;
        qunsetenv(NetHost::developmentVariable);
    }

    // A user the server knows, whose token the client carries from now on.
    void signInByToken(const QString &userId)
    {
        addUser(userId);
        netClient().storeToken(issueToken(userId));
        tokenGiven_ = true;
    }
    // Signs in as the application does with a sign-in answer: `record` is the user as the answer gives it,
    // completed with the id and, when it has none, a profile whose nickname is the id.
    QFuture<bool> signIn(const QString &userId, Json record = Json::object())
    {
        record["id"] = userId.toStdString();
        if (!record.contains("profile"))
            record["profile"] = {{"nickname", userId.toStdString()}};
        addUser(userId, record);
        const Json answer = {{"token", issueToken(userId).toStdString()}, {"user", record}};
        return UserUtil::dealLoginData(LoginBean::fromJson(answer));
    }

private:
    bool tokenGiven_ = false;
    bool sinkGiven_ = false;
};
