// A local API server that the screens of a picture set talk to while it lives; the development host the
// tool had is put back afterwards.
#pragma once

#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "app/net/net_host.h"

#include <QTemporaryDir>

namespace gallery_dev {

class GalleryApiServer {
public:
    GalleryApiServer() : savedHost_(qgetenv(NetHost::developmentVariable))
    {
        started_ = server_.start();
        if (started_) {
            qputenv(NetHost::developmentVariable, server_.origin().toUtf8());
            netClient().configNet();
        }
    }
    ~GalleryApiServer()
    {
        if (savedHost_.isEmpty())
            qunsetenv(NetHost::developmentVariable);
        else
            qputenv(NetHost::developmentVariable, savedHost_);
        netClient().configNet();
    }
    GalleryApiServer(const GalleryApiServer &) = delete;
    GalleryApiServer &operator=(const GalleryApiServer &) = delete;

    bool started() const { return started_; }
    ApiServer &server() { return server_; }

private:
    QByteArray savedHost_;
    QTemporaryDir dir_;
    ApiServer server_{dir_.path()};
    bool started_ = false;
};

} // namespace gallery_dev
