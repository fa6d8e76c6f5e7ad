// bospry_call and its companions: the library's only entry points, one function per number.
#include "bospry.h"
#include "bospry_output.h"
#include "bospry_stream.h"

#include "bospry/kivlib_codec.h"

#include <cstdlib>
#include <cstring>
#include <exception>

using namespace kivlib;

namespace {

// A call carries its arguments and nothing after them; more bytes mean a bridge of another interface.
void requireEnd(const WireReader &args)
{
    if (!args.atEnd())
        throw WireError(std::to_string(args.rest().size()) + " bytes after the last argument");
}

QByteArray run(Function function, WireReader &args)
{
    switch (function) {
    case Function::defaultPrinter: {
        WireWriter result;
        result.optionalText(bospry::defaultPrinterName());
        return successReply(result.data());
    }
    case Function::initApp:
        return successReply();
    case Function::preference: {
        const QString printer = args.text();
        args.optionalText();
        requireEnd(args);
        const QString failure = bospry::openPreferences(printer);
        return failure.isEmpty() ? successReply() : failureReply(failure);
    }
    case Function::printWithBytes: {
        const QString printer = args.text();
        args.optionalText();
        const QByteArray page = args.bytes();
        const std::optional<BindPrintOptions> options = args.options();
        requireEnd(args);
        const QString failure = bospry::printPages(printer, {page}, options);
        return failure.isEmpty() ? successReply() : failureReply(failure);
    }
    case Function::printWithSocket: {
        const QString printer = args.text();
        args.optionalText();
        const std::uint32_t port = args.u32();
        const std::optional<BindPrintOptions> options = args.options();
        requireEnd(args);
        if (port < 1 || port > 65535)
            return failureReply(QStringLiteral("port %1 is out of range").arg(port));
        bospry::PageChecks checks;
        const bospry::StreamResult stream =
            bospry::receivePages(quint16(port), [&checks](const QByteArray &page) { checks.check(page); });
        if (!stream.failure.isEmpty())
            return failureReply(stream.failure);
        if (!checks.allDecode())
            return failureReply(bospry::notPngFailure());
        const QString failure = bospry::printCheckedPages(printer, stream.pages, options);
        return failure.isEmpty() ? successReply() : failureReply(failure);
    }
    case Function::printers: {
        WireWriter result;
        result.texts(bospry::printerNames());
        return successReply(result.data());
    }
    }
    return failureReply(QStringLiteral("no function %1").arg(int(function)));
}

uint8_t *ownedReply(const QByteArray &reply, uint32_t *replyLength)
{
    auto *out = static_cast<uint8_t *>(std::malloc(std::max<qsizetype>(1, reply.size())));
    if (!out)
        return nullptr;
    std::memcpy(out, reply.constData(), size_t(reply.size()));
    if (replyLength)
        *replyLength = uint32_t(reply.size());
    return out;
}

} // namespace

extern "C" uint32_t bospry_interface_version(void)
{
    return kInterfaceVersion;
}

extern "C" uint8_t *bospry_call(int32_t function, const uint8_t *args, uint32_t length, uint32_t *replyLength)
{
    QByteArray reply;
    try {
        WireReader reader(QByteArray(reinterpret_cast<const char *>(args), args ? qsizetype(length) : 0));
        reply = run(Function(function), reader);
    } catch (const WireError &error) {
        reply = failureReply(QStringLiteral("malformed arguments: ") + QString::fromUtf8(error.what()));
    } catch (const std::exception &error) {
        reply = failureReply(QString::fromUtf8(error.what()), Status::libraryFailure);
    }
    return ownedReply(reply, replyLength);
}

extern "C" void bospry_free(uint8_t *reply)
{
    std::free(reply);
}
