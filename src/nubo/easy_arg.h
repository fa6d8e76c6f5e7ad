// Base of every printer command argument: its own clause, an optional line end, and clauses around it.
#pragma once

#include "nubo/command_clause.h"

#include <QList>

namespace nubo {

class Arg {
public:
    virtual ~Arg() = default;
    virtual CommandClause clause() const = 0;
    // Whether a line end follows the argument's own clause.
    virtual bool newline() const = 0;
};

class EasyArg : public Arg {
public:
    // The argument's clauses in stream order: prepended, its own (plus line end), appended.
    QList<CommandClause> clauses() const;
    EasyArg &prepend(const EasyArg &arg);
    EasyArg &append(const EasyArg &arg);

protected:
    // Lines an argument brings around its own clause when its clauses are taken (the CPCL page does).
    virtual void surroundingClauses(QList<CommandClause> &before, QList<CommandClause> &after) const;

private:
    QList<CommandClause> m_prepend;
    QList<CommandClause> m_append;
};

// A command that is its header text alone ("CLS").
class OnlyTextHeaderArg : public EasyArg {
public:
    OnlyTextHeaderArg(const QString &header, bool newline) : m_header(header), m_newline(newline) {}
    CommandClause clause() const override { return CommandClause::withText(m_header); }
    bool newline() const override { return m_newline; }
    const QString &header() const { return m_header; }

private:
    QString m_header;
    bool m_newline;
};

// A command that is its header bytes alone (10 FF 20 F0).
class OnlyBinaryHeaderArg : public EasyArg {
public:
    OnlyBinaryHeaderArg(const QByteArray &header, bool newline) : m_header(header), m_newline(newline) {}
    CommandClause clause() const override { return CommandClause::withBinary(m_header); }
    bool newline() const override { return m_newline; }
    const QByteArray &header() const { return m_header; }

private:
    QByteArray m_header;
    bool m_newline;
};

} // namespace nubo
