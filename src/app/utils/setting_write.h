// What is done with a settings write that did not reach its store: it is logged, and where the user acted the
// user is told as well, so no failed write passes unnoticed. Each answers whether the value was kept.
#pragma once

#include <QFuture>
#include <QStringList>

namespace SettingWrite {

// Logs `what` when it was not kept.
bool logged(bool kept, const char *what);
// Logs `what` and tells the user, with why the settings file could not take it, when it was not kept.
bool told(bool kept, const char *what);
// Logs the keys a store's file did not take (they were undone) and tells the user why.
void undone(const QStringList &keys);
// Logs `what` once the credential store has answered that it was not kept.
void logged(const QFuture<bool> &kept, const char *what);

} // namespace SettingWrite
