/*
 * Flattens an argument and its neighbours into one clause list.
 */
#include "nubo/easy_arg.h"

namespace nubo {

QList<CommandClause> EasyArg::clauses() const
{
    const CommandClause own = clause();
    // Starting from m_prepend puts prepended clauses ahead of the lines surroundingClauses() adds,
    // while its after lines follow m_append.
    QList<CommandClause> before = m_prepend;
    QList<CommandClause> after;
    surroundingClauses(before, after);

    QList<CommandClause> result = before;
    if (own.type != ClauseType::none) {
        result.append(own);
        if (newline())
            result.append(CommandClause::withNewline());
    }
    result.append(m_append);
    result.append(after);
    return result;
}

EasyArg &EasyArg::prepend(const EasyArg &arg)
{
    // Copies the clauses as they are now; repeated calls keep call order, so A then B gives A, B,
    // own.
    m_prepend.append(arg.clauses());
    return *this;
}

EasyArg &EasyArg::append(const EasyArg &arg)
{
    m_append.append(arg.clauses());
    return *this;
}

void EasyArg::surroundingClauses(QList<CommandClause> &, QList<CommandClause> &) const {}

} // namespace nubo
