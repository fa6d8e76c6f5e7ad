/*
 * Builds one printer command line by collecting its arguments and joining them behind the header.
 */
#include "nubo/single_command.h"

namespace nubo {

BasicStringSingleCommand &BasicStringSingleCommand::appendNumber(std::optional<qint64> value)
{
    // Presence is tested, not the value, so 0 is still sent.
    if (value)
        appendText(QString::number(*value));
    return *this;
}

BasicStringSingleCommand &BasicStringSingleCommand::appendText(const QString &text)
{
    if (!text.isEmpty())
        m_arguments.append(text);
    return *this;
}

// A header keeps its trailing space even without arguments, so clause() gives none only when
// header and arguments are both empty.
QString BasicStringSingleCommand::output() const
{
    QString line;
    if (!m_header.isEmpty())
        line = m_header + QLatin1Char(symbolAfterHeader);
    line += m_arguments.join(m_symbolBetweenArguments);
    return line;
}

CommandClause BasicStringSingleCommand::clause() const
{
    const QString line = output();
    return line.isEmpty() ? CommandClause::withNone() : CommandClause::withText(line);
}

} // namespace nubo
