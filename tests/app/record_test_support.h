// Checks shared by the record tests: a record's written form against a hand-written text.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QString>

#include <string>
#include <vector>

namespace record_test {

using Json = nlohmann::ordered_json;

// Reads a JSON text as the record and writes it again.
template <typename Bean>
std::string rewrite(const std::string &text)
{
    return Bean::fromJson(Json::parse(text)).toJson().dump();
}

struct WrittenForm {
    const char *record;
    std::string (*rewrite)(const std::string &);
    // A server answer or a stored text, keys in any order, numbers maybe as text.
    std::string input;
    // What the writer makes of it, keys in the writer's order.
    std::string written;
    // Whether reading the written text and writing it again gives the same bytes (a stored record does).
    bool stable = true;
};

inline void expectWrittenForms(const std::vector<WrittenForm> &forms)
{
    for (const WrittenForm &form : forms) {
        SCOPED_TRACE(form.record);
        const std::string written = form.rewrite(form.input);
        EXPECT_EQ(written, form.written);
        if (form.stable) {
            EXPECT_EQ(form.rewrite(written), written);
        }
    }
}

inline std::string text(const QString &value)
{
    return value.toStdString();
}

} // namespace record_test
