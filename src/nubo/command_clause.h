// One piece of a printer command stream: text to encode, ready bytes, a line end, or nothing.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nubo {

enum class ClauseType { text, binary, newline, none };

// Constants every command set shares, made once.
struct NuboConst {
    // Carriage return and line feed: the line end of the text languages.
    static const QByteArray &defNewlineBinary();
    static const QByteArray &emptyBytes();
};

struct CommandClause {
    std::optional<QByteArray> binary;
    std::optional<QString> text;
    std::optional<QString> charset;
    ClauseType type = ClauseType::none;

    static CommandClause withText(const QString &text);
    static CommandClause withBinary(const QByteArray &bytes);
    static CommandClause withNewline();
    static CommandClause withNone();
};

} // namespace nubo
