#include "json_input/json_input.h"

#include <QUtf8StringView>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <iterator>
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

// A text this long (in bytes as written) is read here rather than by the parser, whose lexer grows two
// copies of the text it reads (its value, and the characters as written for its messages): a picture's
// base64 of tens of megabytes would be held three times over, and copied at each doubling.
constexpr std::size_t kLongTextBytes = 64 * 1024;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit a \u escape whose backslash is at `at` writes; none when it is not one.
std::optional<std::uint32_t> escapedUnit(std::string_view raw, std::size_t at)
{
    if (at + 6 > raw.size() || raw[at] != '\\' || raw[at + 1] != 'u')
        return std::nullopt;
    std::uint32_t unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(raw[i]);
        if (digit < 0)
            return std::nullopt;
        unit = unit << 4 | std::uint32_t(digit);
    }
    return unit;
}

// Writes (when out is given) the UTF-8 of one code point; answers its length.
std::size_t putUtf8(std::uint32_t point, char *out)
{
    const std::size_t length = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    if (out) {
        static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        for (std::size_t i = length - 1; i > 0; --i) {
            out[i] = char(0x80 | (point & 0x3F));
            point >>= 6;
        }
        out[0] = char(kLead[length] | point);
    }
    return length;
}

// The bytes a JSON text stands for, from what is written between its quotes: counted, or written to out
// (which has room for the count). None when the parser would refuse it (a control character, an unknown
// escape, a lone surrogate, bytes that are not UTF-8), so that the parser reads it and says where.
std::optional<std::size_t> unescaped(std::string_view raw, char *out)
{
    std::size_t length = 0;
    bool ascii = true;
    for (std::size_t at = 0; at < raw.size();) {
        const auto c = static_cast<unsigned char>(raw[at]);
        if (c < 0x20)
            return std::nullopt;
        ascii = ascii && c < 0x80;
        if (c != '\\') {
            if (out)
                out[length] = char(c);
            ++length;
            ++at;
            continue;
        }
        if (at + 1 == raw.size())
            return std::nullopt;
        static constexpr std::string_view kEscapes = "\"\\/bfnrt";
        static constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
        if (const std::size_t kind = kEscapes.find(raw[at + 1]); kind != std::string_view::npos) {
            if (out)
                out[length] = kMeanings[kind];
            ++length;
            at += 2;
            continue;
        }
        std::optional<std::uint32_t> point = escapedUnit(raw, at);
        if (!point || (*point >= 0xDC00 && *point < 0xE000))
            return std::nullopt;
        at += 6;
        if (*point >= 0xD800 && *point < 0xDC00) {
            const std::optional<std::uint32_t> low = escapedUnit(raw, at);
            if (!low || *low < 0xDC00 || *low >= 0xE000)
                return std::nullopt;
            point = 0x10000 + ((*point - 0xD800) << 10) + (*low - 0xDC00);
            at += 6;
        }
        length += putUtf8(*point, out ? out + length : nullptr);
    }
    if (!ascii && !out && !QUtf8StringView(raw.data(), qsizetype(raw.size())).isValidUtf8())
        return std::nullopt;
    return length;
}

// A long text of the input: its quotes and the length of what it stands for.
struct LongText {
    const char *open = nullptr;
    const char *close = nullptr;
    std::size_t bytes = 0;
};

// The input as the parser reads it: each long text comes as an empty text, and the builder, asking
// takeLongText as that text arrives, gets the long text's own value in its place.
class SplicedInput {
public:
    explicit SplicedInput(std::vector<LongText> texts) : texts_(std::move(texts)) {}

    // Walks the input, passing from each long text's opening quote straight to its closing quote.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char *;
        using reference = const char &;

        Iterator(const char *at, SplicedInput *input) : at_(at), input_(input) {}
        reference operator*() const { return *at_; }
        Iterator &operator++()
        {
            at_ = input_->step(at_);
            return *this;
        }
        bool operator==(const Iterator &other) const { return at_ == other.at_; }

    private:
        const char *at_;
        SplicedInput *input_;
    };

    // The value of the long text whose closing quote the parser read last, if the text it just read was one.
    std::optional<std::string> takeLongText()
    {
        if (!pending_)
            return std::nullopt;
        const LongText &text = texts_[*pending_];
        pending_.reset();
        std::string value(text.bytes, '\0');
        unescaped(std::string_view(text.open + 1, std::size_t(text.close - text.open - 1)), value.data());
        return value;
    }

private:
    const char *step(const char *at)
    {
        if (next_ < texts_.size() && at == texts_[next_].open) {
            pending_ = next_++;
            return texts_[*pending_].close;
        }
        return at + 1;
    }

    std::vector<LongText> texts_;
    std::size_t next_ = 0;
    std::optional<std::size_t> pending_;
};

// Builds the value like nlohmann's own DOM parser does, but keeps the path to the value being read, stops at
// the nesting limit and refuses numbers beyond a double's range with the key they belong to.
class LimitedDomBuilder {
public:
    LimitedDomBuilder(Json &root, SplicedInput &input, const JsonInput::Take *take = nullptr)
        : root_(root), input_(input), take_(take)
    {
    }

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
    bool string(Json::string_t &value)
    {
        if (std::optional<std::string> text = input_.takeLongText())
            return put(Json(std::move(*text)));
        return put(Json(std::move(value)));
    }
    bool binary(Json::binary_t &value) { return put(Json(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t &value)
    {
        std::optional<std::string> text = input_.takeLongText();
        frames_.back().key = text ? std::move(*text) : value;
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
        if (inTaken(frames_.size()))
            return hand(std::move(value));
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
        if (inTaken(frames_.size()) && take_->start)
            take_->start();
        return true;
    }

    bool close()
    {
        frames_.pop_back();
        if (!frames_.empty() && inTaken(frames_.size())) {
            // The element just read goes to the taker and out of the tree.
            Json &array = *frames_.back().value;
            Json element = std::move(array.back());
            array.erase(array.size() - 1);
            return hand(std::move(element));
        }
        if (!frames_.empty() && frames_.back().value->is_array())
            ++frames_.back().index;
        return true;
    }

    // Whether the innermost of depth open frames is the array whose elements are taken.
    [[nodiscard]] bool inTaken(std::size_t depth) const
    {
        if (!take_ || depth != take_->path.size() + 1 || !frames_[depth - 1].value->is_array())
            return false;
        for (std::size_t at = 0; at < take_->path.size(); ++at) {
            if (!frames_[at].value->is_object() || frames_[at].key != take_->path[at])
                return false;
        }
        return true;
    }

    bool hand(Json &&element)
    {
        QString why;
        if (!take_->take(std::move(element), &why))
            return fail(why);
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
    SplicedInput &input_;
    const JsonInput::Take *take_ = nullptr;
    std::vector<Frame> frames_;
    QString error_;
};

// The parser's own error message spells out every blank and control character it passed since the last
// text, number or literal, with a formatted print for each: megabytes of line feeds take it seconds before
// it says anything. A run of blanks that long is no document's indentation, so it is refused before the
// parse.
constexpr std::size_t kMaxBlankRun = 64 * 1024;

// What one walk over the input finds before the parse: the line (from 1) where the first run of more than
// kMaxBlankRun blanks and control characters outside texts ends, if there is one, and the long texts that the
// parser may be spared.
struct Survey {
    std::optional<std::size_t> blankRunLine;
    std::vector<LongText> longTexts;
};

Survey survey(const char *begin, const char *end)
{
    Survey found;
    const char *textStart = nullptr;
    bool escaped = false;
    std::size_t run = 0;
    std::size_t line = 1;
    for (const char *at = begin; at != end; ++at) {
        const char c = *at;
        line += c == '\n';
        if (textStart) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                if (std::size_t(at - textStart - 1) >= kLongTextBytes) {
                    const std::string_view raw(textStart + 1, std::size_t(at - textStart - 1));
                    if (const std::optional<std::size_t> bytes = unescaped(raw, nullptr))
                        found.longTexts.push_back({textStart, at, *bytes});
                }
                textStart = nullptr;
            }
        } else if (static_cast<unsigned char>(c) > 0x20) {
            textStart = c == '"' ? at : nullptr;
            run = 0;
        } else if (++run > kMaxBlankRun) {
            found.blankRunLine = line;
            return found;
        }
    }
    return found;
}

Json parseLimited(const char *begin, const char *end, const JsonInput::Take *take, QString *error)
{
    Survey found = survey(begin, end);
    if (found.blankRunLine) {
        if (error)
            *error = QStringLiteral("more than %1 blanks in a row at line %2").arg(kMaxBlankRun).arg(*found.blankRunLine);
        return Json(Json::value_t::discarded);
    }
    Json result;
    SplicedInput input(std::move(found.longTexts));
    LimitedDomBuilder builder(result, input, take);
    bool complete = false;
    try {
        complete = Json::sax_parse(SplicedInput::Iterator(begin, &input), SplicedInput::Iterator(end, &input), &builder);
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

} // namespace

Json JsonInput::parse(const char *begin, const char *end, QString *error)
{
    return parseLimited(begin, end, nullptr, error);
}

Json JsonInput::parse(const QByteArray &bytes, const Take &take, QString *error)
{
    return parseLimited(bytes.constData(), bytes.constData() + bytes.size(), &take, error);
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
