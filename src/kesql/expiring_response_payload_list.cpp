#include "kesql/expiring_response_payload_list.h"

#include <QTimer>

ExpiringResponsePayloadList::ExpiringResponsePayloadList(int lifetimeMs, QObject *parent)
    : QObject(parent), m_lifetimeMs(lifetimeMs)
{
}

void ExpiringResponsePayloadList::add(ResponsePayloadWithOpcode reply)
{
    const quint64 serial = ++m_serial;
    m_items.push_back({serial, std::move(reply)});
    QTimer::singleShot(m_lifetimeMs, this, [this, serial] {
        m_items.remove_if([serial](const ExpiringItem &item) { return item.serial == serial; });
    });
}

std::vector<ResponsePayloadWithOpcode> ExpiringResponsePayloadList::take(qint64 id)
{
    std::vector<ResponsePayloadWithOpcode> taken;
    for (auto it = m_items.begin(); it != m_items.end();) {
        bool ok = false;
        const qint64 replyId = it->reply.payload.id.toLongLong(&ok, 10);
        if (ok && replyId == id) {
            taken.push_back(std::move(it->reply));
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}
