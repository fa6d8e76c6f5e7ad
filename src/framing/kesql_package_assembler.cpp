#include "framing/kesql_package_assembler.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFraming, "tagwell.framing", QtInfoMsg)

KesqlPackageAssembler::KesqlPackageAssembler(Handlers handlers) : m_handlers(std::move(handlers)) {}

ParseResult KesqlPackageAssembler::parsePackages(const QByteArray &buffer)
{
    ParseResult result;
    qsizetype offset = 0;
    const qsizetype size = buffer.size();
    const char *data = buffer.constData();
    while (true) {
        const qsizetype left = size - offset;
        if (left == 0)
            break;
        if (left < KesqlSocketPackage::kHeaderSize) {
            qCDebug(lcFraming) << "Waiting for more data to detect package";
            break;
        }
        KesqlSocketPackage package;
        package.length = KesqlSocketPackage::readWord(data + offset);
        package.sequence = KesqlSocketPackage::readWord(data + offset + 4);
        package.checksum = KesqlSocketPackage::readWord(data + offset + 8);
        package.flag = KesqlSocketPackage::readWord(data + offset + 12);
        if (package.length > KesqlSocketPackage::kMaxPayload) {
            result.fatal = QStringLiteral("Package length %1 exceeds the maximum of %2 for sequence: %3")
                               .arg(package.length)
                               .arg(KesqlSocketPackage::kMaxPayload)
                               .arg(package.sequence);
            break;
        }
        if (offset + KesqlSocketPackage::kHeaderSize + qsizetype(package.length) > size) {
            qCDebug(lcFraming).noquote() << "Data not enough: " << size << "/" << package.length
                                         << " for sequence: " << package.sequence << ", waiting for next package";
            break;
        }
        const char *payload = data + offset + KesqlSocketPackage::kHeaderSize;
        const bool intact = KesqlSocketPackage::crc32(payload, package.length) == package.checksum;
        if (!intact)
            qCWarning(lcFraming) << "Checksum mismatch for package with sequence:" << package.sequence;
        package.payload = QByteArray(payload, package.length);
        offset += KesqlSocketPackage::kHeaderSize + package.length;
        result.packages.push_back({std::move(package), intact});
    }
    result.consumed = offset;
    return result;
}

bool KesqlPackageAssembler::feed(const QByteArray &chunk)
{
    if (m_stopped)
        return false;
    m_buffer.append(chunk);
    ParseResult pass = parsePackages(m_buffer);
    m_buffer.remove(0, pass.consumed);
    for (auto &parsed : pass.packages) {
        if (!take(std::move(parsed)))
            return false;
    }
    if (!pass.fatal.isEmpty()) {
        m_error = pass.fatal;
        m_stopped = true;
        m_pending.clear();
        m_buffer.clear();
        return false;
    }
    return true;
}

bool KesqlPackageAssembler::take(ParseResult::Parsed &&parsed)
{
    KesqlSocketPackage &package = parsed.package;
    const bool closes = package.flag == KesqlSocketPackage::kFlagLast
                        || package.flag == KesqlSocketPackage::kFlagMoreMessages;
    if (!parsed.intact) {
        // Joining around the hole would hand on a message with silently missing bytes.
        m_pending.clear();
        m_failing = true;
    }
    if (m_failing) {
        if (closes) {
            m_failing = false;
            if (package.flag == KesqlSocketPackage::kFlagLast)
                m_messageCounter = 0;
            if (m_handlers.dropped)
                m_handlers.dropped(QStringLiteral("Checksum mismatch: message dropped"));
        }
        return true;
    }
    if (!closes) {
        m_pending.push_back(std::move(package));
        return true;
    }
    KesqlSocketPackage message;
    message.flag = package.flag;
    if (m_pending.empty()) {
        message.payload = std::move(package.payload);
        message.checksum = package.checksum;
    } else {
        m_pending.push_back(std::move(package));
        std::stable_sort(m_pending.begin(), m_pending.end(),
                         [](const auto &a, const auto &b) { return a.sequence < b.sequence; });
        qsizetype total = 0;
        for (const auto &p : m_pending)
            total += p.payload.size();
        message.payload.reserve(total);
        for (const auto &p : m_pending)
            message.payload.append(p.payload);
        m_pending.clear();
        message.checksum = KesqlSocketPackage::crc32(message.payload);
    }
    message.length = quint32(message.payload.size());
    message.sequence = ++m_messageCounter;
    if (message.flag == KesqlSocketPackage::kFlagLast)
        m_messageCounter = 0;
    if (m_handlers.message && !m_handlers.message(message)) {
        m_stopped = true;
        m_error = QStringLiteral("Message handler stopped reading");
        return false;
    }
    return true;
}
