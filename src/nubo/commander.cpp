/*
 * Collects the clauses of one command set in push order and turns them into bytes. Pushing only
 * stores: command() walks the list, fills variables into text, encodes it and copies binary
 * clauses as they are. Since replacement waits until then, a variable may be set after the text
 * that uses it.
 */
#include "nubo/commander.h"

#include "nubo/quick_text_codec.h"
#include "nubo/variable_kit.h"

namespace nubo {

void Commander::pushText(const QString &text)
{
    // Text of two line ends and "A" keeps the second line end.
    m_clauses.append(CommandClause::withText(text.startsWith(QLatin1String("\r\n")) ? text.mid(2) : text));
}

void Commander::variable(const QString &name, const QVariant &value)
{
    if (!m_variable.contains(name))
        m_variable.insert(name, value);
}

DefaultCommand Commander::command() const
{
    QByteArray bytes;
    for (const CommandClause &clause : m_clauses) {
        switch (clause.type) {
        case ClauseType::text:
            if (clause.text) {
                const QString text = VariableKit::replace(*clause.text, m_variable);
                // Text left empty by replacement adds no bytes, but a newline clause after it
                // still goes out.
                if (!text.isEmpty())
                    bytes += QuickTextCodec::encode(text, clause.charset);
            }
            break;
        case ClauseType::binary:
        case ClauseType::newline:
            if (clause.binary)
                bytes += *clause.binary;
            break;
        case ClauseType::none:
            break;
        }
    }
    return DefaultCommand(bytes);
}

void Commander::clear()
{
    // Both stores go together: the first value for a name wins, so a variable left behind would
    // block the next job's value.
    m_clauses.clear();
    m_variable.clear();
}

} // namespace nubo
