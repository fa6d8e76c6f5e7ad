// One text command line: a header, a space, then arguments joined by the language's separator.
#pragma once

#include "nubo/command_clause.h"

#include <QStringList>

#include <optional>

namespace nubo {

class BasicStringSingleCommand {
public:
    static constexpr char symbolAfterHeader = ' ';

    BasicStringSingleCommand(const QString &header, const QString &symbolBetweenArguments)
        : m_header(header), m_symbolBetweenArguments(symbolBetweenArguments)
    {
    }

    // A missing value adds nothing; empty texts are never added.
    BasicStringSingleCommand &appendNumber(std::optional<qint64> value);
    BasicStringSingleCommand &appendText(const QString &text);

    QString output() const;
    // The line as a text clause, or a none clause when the line is empty.
    CommandClause clause() const;

private:
    QString m_header;
    QString m_symbolBetweenArguments;
    QStringList m_arguments;
};

// TSPL lines separate arguments with a comma ("SIZE 40 mm,30 mm").
class TSPLCommand : public BasicStringSingleCommand {
public:
    explicit TSPLCommand(const QString &header) : BasicStringSingleCommand(header, QStringLiteral(",")) {}
};

// CPCL lines separate arguments with a space ("PAGE-WIDTH 400").
class CPCLCommand : public BasicStringSingleCommand {
public:
    explicit CPCLCommand(const QString &header) : BasicStringSingleCommand(header, QStringLiteral(" ")) {}
};

} // namespace nubo
