// Replies that arrived and wait to be taken by their request; each is dropped after its lifetime.
#pragma once

#include "kesql/kesql_types.h"

#include <QObject>

#include <list>

class ExpiringResponsePayloadList : public QObject {
    Q_OBJECT
public:
    explicit ExpiringResponsePayloadList(int lifetimeMs, QObject *parent = nullptr);

    void add(ResponsePayloadWithOpcode reply);
    // Removes and returns, in arrival order, the replies whose id reads as the decimal number id.
    std::vector<ResponsePayloadWithOpcode> take(qint64 id);
    size_t size() const { return m_items.size(); }

private:
    struct ExpiringItem {
        quint64 serial;
        ResponsePayloadWithOpcode reply;
    };
    int m_lifetimeMs;
    quint64 m_serial = 0;
    std::list<ExpiringItem> m_items;
};
