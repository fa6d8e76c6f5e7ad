#include "bospry/kivlib_api_impl.h"

namespace kivlib {

WireReader KivlibApiImpl::result(const QByteArray &reply)
{
    if (reply.isEmpty())
        throw KivlibError(QStringLiteral("the print library gave an empty reply"));
    WireReader reader(reply.mid(1));
    switch (Status(std::uint8_t(reply[0]))) {
    case Status::success:
        return reader;
    case Status::failure:
    case Status::libraryFailure: {
        QString text;
        try {
            text = reader.text();
        } catch (const WireError &) {
            text = QStringLiteral("the print library failed without a text");
        }
        throw KivlibError(text);
    }
    }
    throw KivlibError(QStringLiteral("the print library answered with status %1").arg(int(std::uint8_t(reply[0]))));
}

WireReader KivlibApiImpl::call(Function function, const QByteArray &args) const
{
    return result(wire_.call(function, args));
}

std::optional<QString> KivlibApiImpl::defaultPrinter() const
{
    try {
        return call(Function::defaultPrinter).optionalText();
    } catch (const WireError &error) {
        throw KivlibError(QStringLiteral("unreadable default printer: ") + QString::fromUtf8(error.what()));
    }
}

void KivlibApiImpl::initApp() const
{
    call(Function::initApp);
}

void KivlibApiImpl::preference(const QString &printer, const std::optional<QString> &folder) const
{
    WireWriter args;
    args.text(printer).optionalText(folder);
    call(Function::preference, args.data());
}

QByteArray KivlibApiImpl::printWithBytesArgs(const QString &printer, const std::optional<QString> &folder,
                                             const QByteArray &image, const std::optional<BindPrintOptions> &options)
{
    WireWriter args;
    args.text(printer).optionalText(folder).bytes(image).options(options);
    return args.data();
}

QByteArray KivlibApiImpl::printWithSocketArgs(const QString &printer, const std::optional<QString> &folder,
                                              std::uint32_t port, const std::optional<BindPrintOptions> &options)
{
    WireWriter args;
    args.text(printer).optionalText(folder).u32(port).options(options);
    return args.data();
}

void KivlibApiImpl::printWithBytes(const QString &printer, const std::optional<QString> &folder,
                                   const QByteArray &image, const std::optional<BindPrintOptions> &options) const
{
    call(Function::printWithBytes, printWithBytesArgs(printer, folder, image, options));
}

void KivlibApiImpl::printWithSocket(const QString &printer, const std::optional<QString> &folder, std::uint32_t port,
                                    const std::optional<BindPrintOptions> &options) const
{
    call(Function::printWithSocket, printWithSocketArgs(printer, folder, port, options));
}

QStringList KivlibApiImpl::printers() const
{
    try {
        return call(Function::printers).texts();
    } catch (const WireError &error) {
        throw KivlibError(QStringLiteral("unreadable printer list: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace kivlib
