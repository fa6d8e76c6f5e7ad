// Starts the native SQL server on a free loopback port in a worker thread of its own, and stops it.
#pragma once

#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

class KesqlNanny {
public:
    static constexpr quint16 kPreferredPort = 19234;
    static constexpr quint16 kFallbackPortFirst = 18000;
    static constexpr quint16 kFallbackPortLast = 19000;
    static constexpr int kMaxPortAttempts = 1000;

    static KesqlNanny &instance();
    ~KesqlNanny();

    // Starts the worker and yields "127.0.0.1:port" without waiting for the server to listen. The server's
    // working folder is the system's temporary folder. Throws KesqlException when no port can be had.
    QString startServer();
    // Asks the worker, if any, to end and forgets it without waiting: a worker still inside a database call
    // ends when the call returns, and is let go then.
    void stopServer();
    bool running() const;

    // Where the library is looked for; by default next to the executable, else the system's search.
    void setLibraryPath(const QString &path) { m_libraryPath = path; }
    QString libraryPath() const;

    // Port picking: the preferred port, else random ones from 18000 to 19000 (injectable for tests).
    static quint16 pickServerPort(const std::function<quint16()> &randomPort = {},
                                  quint16 preferred = kPreferredPort);
    // Tests running side by side give each process its own first candidate.
    void setPreferredPort(quint16 port) { m_preferredPort = port; }

private:
    KesqlNanny() = default;

    std::unique_ptr<QThread> m_worker;
    // Workers asked to end that delete themselves once they have; the process's end waits a little for them.
    std::vector<QPointer<QThread>> m_stopping;
    QString m_libraryPath;
    quint16 m_preferredPort = kPreferredPort;
};
