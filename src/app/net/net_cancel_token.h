// Lets the caller of a request stop it: cancelling ends the running request, which then gives none.
#pragma once

#include <QObject>
#include <QString>

class NetCancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Only the first cancel counts.
    void cancel(const QString &reason = {});
    bool isCancelled() const { return cancelled_; }
    QString reason() const { return reason_; }

signals:
    void cancelled();

private:
    bool cancelled_ = false;
    QString reason_;
};
