// Fills "{{name}}" patterns in command text from a set's variables; "\{{name}}" stays as written.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace nubo {

class VariableKit {
public:
    static QString replace(const QString &text, const QHash<QString, QVariant> &variables);
};

} // namespace nubo
