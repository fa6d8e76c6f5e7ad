// The print library's functions with typed arguments and results: encodes each call, decodes its reply
// and turns a failure reply into a KivlibError carrying the library's text.
#pragma once

#include "bospry/kivlib_wire.h"

#include <optional>

namespace kivlib {

class KivlibApiImpl {
public:
    explicit KivlibApiImpl(const KivlibWire &wire) : wire_(wire) {}

    std::optional<QString> defaultPrinter() const;
    void initApp() const;
    void preference(const QString &printer, const std::optional<QString> &folder) const;
    void printWithBytes(const QString &printer, const std::optional<QString> &folder, const QByteArray &image,
                        const std::optional<BindPrintOptions> &options) const;
    void printWithSocket(const QString &printer, const std::optional<QString> &folder, std::uint32_t port,
                         const std::optional<BindPrintOptions> &options) const;
    QStringList printers() const;

    // The argument bytes of each call, as sent.
    static QByteArray printWithBytesArgs(const QString &printer, const std::optional<QString> &folder,
                                         const QByteArray &image, const std::optional<BindPrintOptions> &options);
    static QByteArray printWithSocketArgs(const QString &printer, const std::optional<QString> &folder,
                                          std::uint32_t port, const std::optional<BindPrintOptions> &options);
    // The result bytes of a success reply; throws KivlibError with the text of a failure reply.
    static WireReader result(const QByteArray &reply);

private:
    WireReader call(Function function, const QByteArray &args = {}) const;

    const KivlibWire &wire_;
};

} // namespace kivlib
