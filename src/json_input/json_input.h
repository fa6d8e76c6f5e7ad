#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <string>

// Reads JSON that came from outside the process: files, server answers, requests. Nesting is limited and
// numbers must fit a double, so a hostile text fails here with the place where it stopped instead of
// overflowing the stack or throwing later in a reader that recurses over it.
class JsonInput {
public:
    using Json = nlohmann::ordered_json;

    // Deep enough for every document and answer we write; far below what recursive readers survive.
    static constexpr int maxDepth = 256;

    // The value, or a discarded value (`is_discarded()`) with `error` set to why and where it stopped, as a
    // JSON pointer ("/data/3/rnk"; "/" for the top level).
    [[nodiscard]] static Json parse(const char *begin, const char *end, QString *error = nullptr);
    [[nodiscard]] static Json parse(const QByteArray &bytes, QString *error = nullptr);
    [[nodiscard]] static Json parse(const std::string &text, QString *error = nullptr);
    [[nodiscard]] static Json parse(const QString &text, QString *error = nullptr);
};
