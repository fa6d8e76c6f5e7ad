#include "json_input/json_input.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Json = JsonInput::Json;

// How much of the parser's own message or a number's text a refusal keeps.
constexpr std::size_t kMessageBytes = 240;

QString clipped(std::string_view text)
{
    const std::string_view kept = text.substr(0, kMessageBytes);
    QString message = QString::fromUtf8(kept.data(), qsizetype(kept.size()));
    if (text.size() > kMessageBytes)
        message += QStringLiteral("...");
    return message;
}

// Builds the value like nlohmann's own DOM parser does, but keeps the path to the value being read, stops at
// the nesting limit and refuses numbers beyond a double's range with the key they belong to.
class LimitedDomBuilder {
public:
    explicit LimitedDomBuilder(Json &root) : root_(root) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t &text)
    {
        if (!std::isfinite(value))
            return fail(QStringLiteral("number out of range (%1)").arg(clipped(text)));
        return put(Json(value));
    }
    bool string(Json::string_t &value) { return put(Json(std::move(value))); }
    bool binary(Json::binary_t &value) { return put(Json(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t &value)
    {
        frames_.back().key = value;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string &token, const nlohmann::detail::exception &ex)
    {
        // A float the lexer could not hold arrives here (id 406) before any number callback.
        if (ex.id == 406)
            return fail(QStringLiteral("number out of range (%1)").arg(clipped(token)));
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix; the rest says line, column and why, then
        // the token it stopped in, which can be the whole input (megabytes of blanks, each control character
        // spelled out): only its start is kept.
        std::string_view what = ex.what();
        if (const auto bracket = what.find("] "); what.starts_with('[') && bracket != std::string_view::npos)
            what.remove_prefix(bracket + 2);
        return fail(clipped(what));
    }

    [[nodiscard]] const QString &error() const { return error_; }

private:
    struct Frame {
        Json *value = nullptr;
        std::string key;
        std::size_t index = 0;
        // Where each key of a large object is among its members: the ordered object finds a key by walking
        // its members, so adding each of n keys through it costs n squared.
        std::unordered_map<std::string, std::size_t> keys;
    };

    // Objects up to this size are searched member by member, as the ordered object does.
    static constexpr std::size_t kIndexedFrom = 16;

    // The member of the frame's object named by its key: appended when the key is new, else the one kept
    // (a key set again keeps its first place and takes the later value).
    Json &member(Frame &frame)
    {
        // The members as the list they are, reached past the ordered object's searching operators.
        auto &members = static_cast<Json::object_t::Container &>(frame.value->get_ref<Json::object_t &>());
        if (members.size() >= kIndexedFrom && frame.keys.empty()) {
            for (std::size_t at = 0; at < members.size(); ++at)
                frame.keys.emplace(members[at].first, at);
        }
        if (frame.keys.empty()) {
            for (auto &[name, value] : members) {
                if (name == frame.key)
                    return value;
            }
        } else if (const auto [found, added] = frame.keys.emplace(frame.key, members.size()); !added) {
            return members[found->second].second;
        }
        if (members.size() == members.capacity()) {
            // Grown by moving the values: a member's key is const, so the list itself would copy every
            // member it holds, a picture's text of megabytes among them.
            std::remove_reference_t<decltype(members)> grown;
            grown.reserve(members.capacity() * 2 + 1);
            for (auto &[name, value] : members)
                grown.emplace_back(name, std::move(value));
            members.swap(grown);
        }
        members.emplace_back(frame.key, Json());
        return members.back().second;
    }

    bool put(Json &&value)
    {
        if (frames_.empty()) {
            root_ = std::move(value);
            return true;
        }
        Frame &frame = frames_.back();
        if (frame.value->is_object()) {
            member(frame) = std::move(value);
        } else {
            frame.value->push_back(std::move(value));
            ++frame.index;
        }
        return true;
    }

    bool open(Json &&container)
    {
        if (static_cast<int>(frames_.size()) >= JsonInput::maxDepth)
            return fail(QStringLiteral("nested deeper than %1 levels").arg(JsonInput::maxDepth));
        Json *placed = nullptr;
        if (frames_.empty()) {
            root_ = std::move(container);
            placed = &root_;
        } else {
            Frame &frame = frames_.back();
            if (frame.value->is_object()) {
                placed = &(member(frame) = std::move(container));
            } else {
                frame.value->push_back(std::move(container));
                placed = &frame.value->back();
            }
        }
        frames_.push_back(Frame{placed, {}, 0, {}});
        return true;
    }

    bool close()
    {
        frames_.pop_back();
        if (!frames_.empty() && frames_.back().value->is_array())
            ++frames_.back().index;
        return true;
    }

    // The JSON pointer of the value being read when the parse stopped.
    [[nodiscard]] QString path() const
    {
        QString text;
        for (const Frame &frame : frames_) {
            text += '/';
            if (frame.value->is_object()) {
                QString key = clipped(frame.key);
                text += key.replace('~', QLatin1String("~0")).replace('/', QLatin1String("~1"));
            } else {
                text += QString::number(frame.index);
            }
        }
        return text.isEmpty() ? QStringLiteral("/") : text;
    }

    bool fail(const QString &what)
    {
        error_ = QStringLiteral("%1 at %2").arg(what, path());
        return false;
    }

    Json &root_;
    std::vector<Frame> frames_;
    QString error_;
};

// The parser's own error message spells out every blank and control character it passed since the last
// text, number or literal, with a formatted print for each: megabytes of line feeds take it seconds before
// it says anything. A run of blanks that long is no document's indentation, so it is refused before the
// parse.
constexpr std::size_t kMaxBlankRun = 64 * 1024;

// The line (from 1) where the first run of more than kMaxBlankRun blanks and control characters outside
// texts ends; none when there is no such run.
std::optional<std::size_t> longBlankRun(const char *begin, const char *end)
{
    bool inText = false;
    bool escaped = false;
    std::size_t run = 0;
    std::size_t line = 1;
    for (const char *at = begin; at != end; ++at) {
        const char c = *at;
        line += c == '\n';
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (static_cast<unsigned char>(c) > 0x20) {
            inText = c == '"';
            run = 0;
        } else if (++run > kMaxBlankRun) {
            return line;
        }
    }
    return std::nullopt;
}

} // namespace

Json JsonInput::parse(const char *begin, const char *end, QString *error)
{
    if (const auto line = longBlankRun(begin, end)) {
        if (error)
            *error = QStringLiteral("more than %1 blanks in a row at line %2").arg(kMaxBlankRun).arg(*line);
        return Json(Json::value_t::discarded);
    }
    Json result;
    LimitedDomBuilder builder(result);
    bool complete = false;
    try {
        complete = Json::sax_parse(begin, end, &builder);
    } catch (const std::exception &ex) {
        // The SAX parser reports through parse_error; anything thrown is a fault of our own, still not fatal.
        if (error)
            *error = QString::fromUtf8(ex.what());
        return Json(Json::value_t::discarded);
    }
    if (!complete) {
        if (error)
            *error = builder.error();
        return Json(Json::value_t::discarded);
    }
    if (error)
        error->clear();
    return result;
}

Json JsonInput::parse(const QByteArray &bytes, QString *error)
{
    return parse(bytes.constData(), bytes.constData() + bytes.size(), error);
}

Json JsonInput::parse(const std::string &text, QString *error)
{
    return parse(text.data(), text.data() + text.size(), error);
}

Json JsonInput::parse(const QString &text, QString *error)
{
    return parse(text.toUtf8(), error);
}
