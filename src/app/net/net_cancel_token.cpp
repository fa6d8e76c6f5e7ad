/*
 * Latches the first cancel and its reason before emitting the signal.
 */
#include "app/net/net_cancel_token.h"

void NetCancelToken::cancel(const QString &reason)
{
    if (cancelled_)
        return;
    cancelled_ = true;
    reason_ = reason;
    emit cancelled();
}
