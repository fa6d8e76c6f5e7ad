// The clause store of one command set: clauses in push order, variables, and their byte stream.
#pragma once

#include "nubo/easy_arg.h"

#include <QHash>
#include <QVariant>

namespace nubo {

// A finished command stream.
class DefaultCommand {
public:
    explicit DefaultCommand(const QByteArray &bytes) : m_bytes(bytes) {}
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class Commander {
public:
    static Commander make() { return {}; }

    void pushArg(const EasyArg &arg) { pushClauses(arg.clauses()); }
    void pushClauses(const QList<CommandClause> &clauses) { m_clauses.append(clauses); }
    // A leading line end is dropped once: the line end is the argument's own business.
    void pushText(const QString &text);
    void pushBinary(const QByteArray &bytes) { m_clauses.append(CommandClause::withBinary(bytes)); }
    void newline() { m_clauses.append(CommandClause::withNewline()); }
    // The first value given for a name wins.
    void variable(const QString &name, const QVariant &value);
    DefaultCommand command() const;
    void clear();

    const QList<CommandClause> &clauses() const { return m_clauses; }

private:
    QList<CommandClause> m_clauses;
    QHash<QString, QVariant> m_variable;
};

} // namespace nubo
