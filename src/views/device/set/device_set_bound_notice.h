// The word a number cell says when leaving it brought what was typed back within its bounds.
#pragma once

#include <QString>

#include <optional>

class DeviceSetBoundNotice {
public:
    // "At most 15" or "At least 1", the bound as the cell now shows it; none when the text is kept, or when
    // an empty cell takes its minimum.
    static std::optional<QString> said(const QString &typed, const QString &left);
};
