// The pictures of a feedback or a reply go to object storage one after the other, before their request.
#pragma once

#include <QByteArrayList>
#include <QFuture>
#include <QStringList>

#include <optional>

namespace feedback_uploads {

// The stored addresses in the pictures' order, or none as soon as one upload fails (the rest are not
// tried). Each is stored under the current time in milliseconds.
QFuture<std::optional<QStringList>> uploadInTurn(const QByteArrayList &pictures);

} // namespace feedback_uploads
