/*
 * Writes a list of chunks in strict sequence on top of writeWithResponse. A shared run object
 * holds the list and the position, and each write's callback either ends the run with its error or
 * starts the next chunk.
 */
#include "nubo/ble_central.h"

#include <QPointer>

#include <memory>

namespace nubo {

namespace {

// Chunks written one by one, each started by the acknowledgement of the one before it.
struct ChunkRun : std::enable_shared_from_this<ChunkRun> {
    QPointer<BleCentral> central;
    QString peripheralId;
    BleCharacteristicRef characteristic;
    QList<QByteArray> chunks;
    qsizetype next = 0;
    BleCentral::Done done;

    void writeNext()
    {
        // An empty list ends here at once as a success, without a write.
        if (next >= chunks.size() || !central)
            return done(central ? QString() : QStringLiteral("[bluetooth-windows] the central is gone"));
        // The index moves on before the write starts, so a callback already sees the next chunk.
        // The captured pointer keeps the run alive after writeRunWithResponse has returned.
        central->writeWithResponse(peripheralId, characteristic, chunks.at(next++),
                                   [self = shared_from_this()](const QString &error) {
                                       if (!error.isEmpty())
                                           return self->done(error);
                                       self->writeNext();
                                   });
    }
};

} // namespace

void BleCentral::writeRunWithResponse(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                      QList<QByteArray> chunks, Done done)
{
    auto run = std::make_shared<ChunkRun>();
    run->central = this;
    run->peripheralId = peripheralId;
    run->characteristic = characteristic;
    run->chunks = std::move(chunks);
    run->done = std::move(done);
    run->writeNext();
}

} // namespace nubo
