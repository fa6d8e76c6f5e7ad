// Puts bytes into the local API server's object store, so the client downloads them as from the cloud.
#pragma once

#include "api_server/api_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// Serves the bytes under /oss/<path> and answers their address; a file that cannot be written fails the test.
inline QString serveObject(const ApiServer &server, const QString &path, const QByteArray &bytes)
{
    const QString file = QDir(server.dataDir()).filePath(QStringLiteral("objects/") + path);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    EXPECT_TRUE(written) << file.toStdString();
    return server.origin() + QStringLiteral("/oss/") + path;
}

// The bytes an address of the object store serves; empty when it holds none.
inline QByteArray servedObject(const ApiServer &server, const QString &address)
{
    const QString prefix = server.origin() + QStringLiteral("/oss/");
    if (!address.startsWith(prefix))
        return {};
    QFile file(QDir(server.dataDir()).filePath(QStringLiteral("objects/") + address.mid(prefix.size())));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
