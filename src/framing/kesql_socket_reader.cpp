#include "framing/kesql_socket_reader.h"

#include <QAbstractSocket>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFraming)

QString callModeName(CallMode mode)
{
    switch (mode) {
    case CallMode::peerPackage:
        return QStringLiteral("CallMode.peerPackage");
    }
    return {};
}

KesqlSocketReader::KesqlSocketReader(QAbstractSocket *socket, QObject *parent) : QObject(parent), m_socket(socket) {}

void KesqlSocketReader::read(ReadSocketOptions options)
{
    m_options = std::move(options);
    m_assembler = std::make_unique<KesqlPackageAssembler>(
        KesqlPackageAssembler::Handlers{m_options.callback, m_options.dropped});
    connect(m_socket, &QAbstractSocket::readyRead, this, &KesqlSocketReader::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            finish({});
        else
            finish(QStringLiteral("Socket error: ") + m_socket->errorString());
    });
    connect(m_socket, &QAbstractSocket::disconnected, this, [this] { finish({}); });
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void KesqlSocketReader::onReadyRead()
{
    if (m_done || !m_socket)
        return;
    const QByteArray chunk = m_socket->readAll();
    if (!m_assembler->feed(chunk)) {
        const QString reason = m_assembler->error();
        qCWarning(lcFraming).noquote() << reason;
        // A stream we can no longer frame cannot be trusted for anything that follows.
        finish(reason);
        if (m_socket)
            m_socket->abort();
    }
}

void KesqlSocketReader::finish(const QString &reason)
{
    if (m_done)
        return;
    m_done = true;
    if (m_socket)
        disconnect(m_socket, nullptr, this, nullptr);
    if (!reason.isEmpty())
        qCWarning(lcFraming).noquote() << reason;
    if (m_options.finished)
        m_options.finished(reason);
}
