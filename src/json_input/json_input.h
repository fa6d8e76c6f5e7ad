#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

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

    // The elements of one array handed to a reader of its own as each is read, instead of the tree holding
    // them all: an answer of many rows then never stands in memory as a tree. The array is the one reached
    // from the top through the objects' members named by path; it stays in the tree, empty. take answers
    // false, with a reason, to stop the read there. start is called as the array starts: a key given twice
    // keeps its later value, so a second array replaces what the first gave.
    struct Take {
        std::vector<std::string> path;
        std::function<void()> start;
        std::function<bool(Json &&element, QString *why)> take;
    };
    [[nodiscard]] static Json parse(const QByteArray &bytes, const Take &take, QString *error = nullptr);
};
