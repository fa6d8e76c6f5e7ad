// One package of a loopback message: 16-byte big-endian header (length, sequence, CRC-32, flag) + payload.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

struct KesqlSocketPackage {
    static constexpr int kHeaderSize = 16;
    // A writer never puts more into one package, so a whole package is at most 1 MiB; a reader
    // refuses anything larger (a corrupted or hostile length would otherwise make it buffer forever).
    static constexpr quint32 kMaxPayload = 0xFFFF0;

    // Flags as the SQL bridge uses them; the print stream gives 0..2 its own meanings.
    static constexpr quint32 kFlagLast = 0;
    static constexpr quint32 kFlagMore = 1;
    static constexpr quint32 kFlagMoreMessages = 2;

    quint32 length = 0;
    quint32 sequence = 0;
    quint32 checksum = 0;
    quint32 flag = kFlagLast;
    QByteArray payload;

    // Cuts a message into packages numbered from 1; every package but the last gets flag 1, the last
    // one gets lastFlag. An empty message yields no package.
    static std::vector<KesqlSocketPackage> create(const QByteArray &bytes, quint32 lastFlag = kFlagLast);
    // The wire bytes of a whole message, as create() would cut it.
    static QByteArray messageBytes(const QByteArray &bytes, quint32 lastFlag = kFlagLast);

    static quint32 crc32(const char *data, qsizetype size);
    static quint32 crc32(const QByteArray &bytes) { return crc32(bytes.constData(), bytes.size()); }

    QByteArray headerBytes() const;
    QByteArray toBytes() const;
    // Appends the wire form to out without an intermediate copy.
    void appendTo(QByteArray &out) const;

    // Reads the big-endian word at data[0..3].
    static quint32 readWord(const char *data);
};
