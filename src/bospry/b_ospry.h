// The application's client of the print library: the printer list, the default printer, a printer's
// own settings, and printing one page image or a stream of them. The print calls run on a worker each.
#pragma once

#include "bospry/kivlib_api_impl.h"
#include "bospry/print_socket_handler.h"

#include "app/bean/bind_print_options.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

class BOspry {
public:
    static constexpr int portFirst = 10000;
    static constexpr int portLast = 15000;
    // Draws before the range counts as full: a busy machine holds a few ports of it, never most of them, and
    // the interface thread must not spin for ever on one that holds them all.
    static constexpr int portDraws = 1000;

    static BOspry &instance();

    // Where the library is loaded from: beside the application, else by name through the loader's path.
    static QString libraryPath();
    static void setLibraryPath(const QString &path);

    // Throw kivlib::KivlibError with the library's text.
    QStringList printers();
    std::optional<QString> defaultPrinter();
    void preference(const std::optional<QString> &folder, const QString &printer);

    // Completes when the library has printed the page; fails with the library's text. This future and a
    // stream's `outcome` end on a worker: they are awaited plainly, never continued (async/handed_back.h).
    QFuture<void> printWithBytes(const QByteArray &image, const std::optional<QString> &folder,
                                 const std::optional<BindPrintOptions> &options, const QString &printer);

    // A page stream, connected to this user's listener; `outcome` completes when the library has printed the pages (or
    // fails with its text). Fails with PrintStreamError or kivlib::KivlibError when no stream could be
    // opened. The connecting goes on from the event loop; nothing waits for it.
    struct Stream {
        std::shared_ptr<PrintSocketHandler> handler;
        QFuture<void> outcome;
    };
    QFuture<Stream> printWithSocket(std::optional<QString> folder, std::optional<BindPrintOptions> options,
                                    QString printer);

    // Draws a port of the stream's range; tests replace it.
    void setPortSource(std::function<quint16()> source) { portSource_ = std::move(source); }
    static quint16 randomPort();
    // The first drawn port a listener on 127.0.0.1 can take, let go again for the library to listen on. A port
    // another program holds, listening or only bound, would leave the library unable to listen and the pages
    // sent to whoever holds it. Fails with PrintStreamError when no draw could be taken.
    quint16 pickServerPort() const;

private:
    BOspry() = default;
    // This thread's bridge, set up on first use.
    static const kivlib::KivlibApiImpl &api();
    QThreadPool &workers();

    std::function<quint16()> portSource_ = &BOspry::randomPort;
};
