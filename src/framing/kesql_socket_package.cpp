#include "framing/kesql_socket_package.h"

#include <zlib.h>

namespace {

void appendWord(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

} // namespace

quint32 KesqlSocketPackage::crc32(const char *data, qsizetype size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes uInt lengths; feed in slices so any size works.
    const auto *p = reinterpret_cast<const Bytef *>(data);
    while (size > 0) {
        const uInt n = uInt(std::min<qsizetype>(size, 1 << 30));
        crc = ::crc32(crc, p, n);
        p += n;
        size -= n;
    }
    return quint32(crc);
}

quint32 KesqlSocketPackage::readWord(const char *data)
{
    const auto *u = reinterpret_cast<const uchar *>(data);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

std::vector<KesqlSocketPackage> KesqlSocketPackage::create(const QByteArray &bytes, quint32 lastFlag)
{
    std::vector<KesqlSocketPackage> packages;
    qsizetype offset = 0;
    quint32 counter = 0;
    while (offset < bytes.size()) {
        const qsizetype chunk = std::min<qsizetype>(bytes.size() - offset, kMaxPayload);
        KesqlSocketPackage package;
        package.payload = bytes.mid(offset, chunk);
        package.length = quint32(chunk);
        package.sequence = ++counter;
        package.checksum = crc32(package.payload);
        offset += chunk;
        package.flag = offset < bytes.size() ? kFlagMore : lastFlag;
        packages.push_back(std::move(package));
    }
    return packages;
}

QByteArray KesqlSocketPackage::messageBytes(const QByteArray &bytes, quint32 lastFlag)
{
    QByteArray out;
    const qsizetype count = (bytes.size() + kMaxPayload - 1) / kMaxPayload;
    out.reserve(bytes.size() + count * kHeaderSize);
    qsizetype offset = 0;
    quint32 counter = 0;
    while (offset < bytes.size()) {
        const qsizetype chunk = std::min<qsizetype>(bytes.size() - offset, kMaxPayload);
        appendWord(out, quint32(chunk));
        appendWord(out, ++counter);
        appendWord(out, crc32(bytes.constData() + offset, chunk));
        offset += chunk;
        appendWord(out, offset < bytes.size() ? kFlagMore : lastFlag);
        out.append(bytes.constData() + offset - chunk, chunk);
    }
    return out;
}

QByteArray KesqlSocketPackage::headerBytes() const
{
    QByteArray out;
    out.reserve(kHeaderSize);
    appendWord(out, length);
    appendWord(out, sequence);
    appendWord(out, checksum);
    appendWord(out, flag);
    return out;
}

void KesqlSocketPackage::appendTo(QByteArray &out) const
{
    appendWord(out, length);
    appendWord(out, sequence);
    appendWord(out, checksum);
    appendWord(out, flag);
    out.append(payload);
}

QByteArray KesqlSocketPackage::toBytes() const
{
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    appendTo(out);
    return out;
}
