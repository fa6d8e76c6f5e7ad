#include "json_input/json_input.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace {

using Json = JsonInput::Json;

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
            return fail(QStringLiteral("number out of range (%1)").arg(QString::fromStdString(text)));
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
            return fail(QStringLiteral("number out of range (%1)").arg(QString::fromStdString(token)));
        QString what = QString::fromUtf8(ex.what());
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix; the rest says line, column and why.
        if (const qsizetype bracket = what.indexOf(QLatin1String("] ")); what.startsWith('[') && bracket > 0)
            what = what.mid(bracket + 2);
        return fail(what);
    }

    [[nodiscard]] const QString &error() const { return error_; }

private:
    struct Frame {
        Json *value = nullptr;
        std::string key;
        std::size_t index = 0;
    };

    bool put(Json &&value)
    {
        if (frames_.empty()) {
            root_ = std::move(value);
            return true;
        }
        Frame &frame = frames_.back();
        if (frame.value->is_object()) {
            (*frame.value)[frame.key] = std::move(value);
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
                placed = &((*frame.value)[frame.key] = std::move(container));
            } else {
                frame.value->push_back(std::move(container));
                placed = &frame.value->back();
            }
        }
        frames_.push_back({placed, {}, 0});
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
                QString key = QString::fromStdString(frame.key);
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

} // namespace

Json JsonInput::parse(const char *begin, const char *end, QString *error)
{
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
