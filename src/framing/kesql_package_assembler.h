// Cuts a received byte stream into packages and joins the packages of each message back together.
#pragma once

#include "framing/kesql_socket_package.h"

#include <QString>

#include <functional>

// What one parsing pass over the receive buffer produced.
struct ParseResult {
    struct Parsed {
        KesqlSocketPackage package;
        bool intact = true; // the payload matches its checksum
    };
    std::vector<Parsed> packages; // in stream order
    qsizetype consumed = 0;       // bytes used from the front of the buffer
    QString fatal;                // set when the stream cannot be read on (length over the maximum)
};

class KesqlPackageAssembler {
public:
    struct Handlers {
        // A complete message: payload joined, sequence = running message number, flag = closing flag.
        // Returning false stops the assembler for good.
        std::function<bool(const KesqlSocketPackage &)> message;
        // A message lost one of its packages to a checksum mismatch and is dropped as a whole.
        std::function<void(const QString &reason)> dropped;
    };

    explicit KesqlPackageAssembler(Handlers handlers);

    // One parsing pass over buffer (whole packages only; a partial one stays for later).
    static ParseResult parsePackages(const QByteArray &buffer);

    // Appends received bytes and delivers every message they complete. Returns false once the stream
    // is unusable (fatal framing error or a handler asked to stop); error() then says why.
    bool feed(const QByteArray &chunk);

    bool stopped() const { return m_stopped; }
    QString error() const { return m_error; }
    // Bytes received but not yet part of a whole package.
    qsizetype buffered() const { return m_buffer.size(); }

private:
    bool take(ParseResult::Parsed &&parsed);

    Handlers m_handlers;
    QByteArray m_buffer;
    std::vector<KesqlSocketPackage> m_pending;
    quint32 m_messageCounter = 0;
    bool m_failing = false; // the message in progress lost a package; skip to its end
    bool m_stopped = false;
    QString m_error;
};
