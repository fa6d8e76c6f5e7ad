/*
 * Writes a byte array to a connected device and reports the outcome as a value in the returned
 * future. write() sets up a shared PieceWriter, which sends either the whole array or one piece
 * after another. Device exceptions, failed futures and cancellations all become a WroteReporter,
 * and the first bad one ends the write. The writer holds the offset and the promise, and it must
 * finish that promise once on whichever path it takes.
 */
#include "nubo/data_write_operation.h"

#include "nubo/nubo_exception.h"

#include <QDebug>
#include <QPromise>

namespace nubo {

namespace {

QString writeErrorText(const std::exception_ptr &exception)
{
    // Rethrowing is the way to read the message out of an exception_ptr; the pointer must not be
    // null.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown write failure");
    }
}

WroteReporter cancelledReporter()
{
    return WroteReporter::failure(std::make_exception_ptr(NuboException("write cancelled")));
}

// The device's completion as a reporter: waiting rethrows what the device failed with.
WroteReporter reporterOf(QFuture<void> done)
{
    // Callers pass futures that have already finished, so this wait does not block. It has to
    // precede isCanceled(), because a future that failed with an exception also counts as
    // cancelled and its real error would be lost.
    try {
        done.waitForFinished();
        return done.isCanceled() ? cancelledReporter() : WroteReporter::success();
    } catch (...) {
        return WroteReporter::failure(std::current_exception());
    }
}

// Must be owned by a shared_ptr, since next() calls shared_from_this(). Pending continuations hold
// that pointer and keep the writer alive after write() has returned.
struct PieceWriter : std::enable_shared_from_this<PieceWriter> {
    std::shared_ptr<ConnectedDevice> device;
    QByteArray bytes;
    qsizetype pieceSize = 512;
    qsizetype offset = 0;
    QPromise<WroteReporter> promise;

    void finish(const WroteReporter &reporter)
    {
        promise.addResult(reporter);
        promise.finish();
    }

    // A device that throws instead of failing its future fails the same way.
    QFuture<void> writePiece(const QByteArray &piece)
    {
        try {
            return device->write(piece);
        } catch (...) {
            return QtFuture::makeExceptionalFuture(std::current_exception());
        }
    }

    // Pieces the device completes at once are handled in this loop, so a long stream on a
    // synchronous device does not nest one continuation per piece.
    void next()
    {
        while (offset < bytes.size()) {
            const QByteArray piece = bytes.mid(offset, pieceSize);
            // Advanced before the write, so a continuation that calls next() starts at the
            // following piece. With 1200 bytes and pieces of 512, the sizes are 512, 512 and 176.
            offset += piece.size();
            QFuture<void> done = writePiece(piece);
            if (!done.isFinished()) {
                auto self = shared_from_this();
                // A cancelled future skips then(), so onCanceled is needed for the caller to get a
                // reporter in that case too.
                done.then([self](QFuture<void> finished) {
                        const WroteReporter reporter = reporterOf(finished);
                        if (reporter.ok)
                            self->next();
                        else
                            self->finish(reporter);
                    })
                    .onCanceled([self] { self->finish(cancelledReporter()); });
                return;
            }
            const WroteReporter reporter = reporterOf(done);
            if (!reporter.ok) {
                finish(reporter);
                return;
            }
        }
        // Reached once every piece has succeeded, and at once for an empty array, which in split
        // mode causes no device write.
        finish(WroteReporter::success());
    }
};

} // namespace

// Logs a warning as well as filling the reporter, so build one just for a real failure.
WroteReporter WroteReporter::failure(std::exception_ptr exception)
{
    WroteReporter reporter;
    reporter.error = writeErrorText(exception);
    reporter.exception = exception;
    qWarning().noquote() << QStringLiteral("printer write failed: %1").arg(reporter.error);
    return reporter;
}

QFuture<WroteReporter> DataWriteOperation::write() const
{
    auto writer = std::make_shared<PieceWriter>();
    writer->device = m_device;
    writer->bytes = m_bytes;
    QFuture<WroteReporter> result = writer->promise.future();
    writer->promise.start();
    // A missing device is reported through the future like other failures, not thrown at the
    // caller.
    if (!m_device) {
        writer->finish(WroteReporter::failure(
            std::make_exception_ptr(NuboException("this command set has no connected device"))));
        return result;
    }
    if (!m_options.split) {
        // Unsplit, even an empty array is one write: the device does its own chunking.
        QFuture<void> done = writer->writePiece(m_bytes);
        done.then([writer](QFuture<void> finished) { writer->finish(reporterOf(finished)); })
            .onCanceled([writer] { writer->finish(cancelledReporter()); });
        return result;
    }
    // At least 1, because an empty piece would not move the offset and next() would loop forever.
    writer->pieceSize = std::max(1, m_options.size);
    writer->next();
    return result;
}

} // namespace nubo
