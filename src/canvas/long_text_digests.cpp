/*
 * Swaps texts of at least kMinBytes for a mark followed by their SHA-256 in hex, and puts them
 * back. Texts are caught either while being written, by jsonText under the scope open on the
 * thread, or afterwards, by digest walking finished JSON. Both can fill a Texts map, in which
 * restore looks the digests up again.
 */
#include "canvas/long_text_digests.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

// Begins a digest; a control character, which no label text begins with.
constexpr std::string_view kMark = "\x01sha256:";

bool isDigest(const Json &value)
{
    return value.is_string() && value.get_ref<const std::string &>().starts_with(kMark);
}

std::string digestOf(QByteArrayView text)
{
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
    return std::string(kMark) + digest.toHex().toStdString();
}

// The scope open on this thread, if any.
thread_local LongTextDigests::Scope *openScope = nullptr;

} // namespace

namespace LongTextDigests {

Scope::Scope(Texts *texts, Long written) : texts_(texts), written_(written), outer_(openScope)
{
    // Scopes nest: the innermost one rules and the destructor reinstates outer_, so they must
    // close in reverse order on the thread that opened them.
    openScope = this;
}

Scope::~Scope()
{
    openScope = outer_;
}

Json jsonText(const QByteArray &text)
{
    if (!openScope || std::size_t(text.size()) < kMinBytes)
        return Json(text.toStdString());
    if (openScope->written_ == Scope::Long::mark)
        return Json(std::string(kMark));
    std::string key = digestOf(text);
    if (openScope->texts_)
        openScope->texts_->try_emplace(key, text);
    return Json(std::move(key));
}

void digest(Json &json, Texts *texts)
{
    if (json.is_string()) {
        std::string &text = json.get_ref<std::string &>();
        if (text.size() < kMinBytes)
            return;
        std::string key = digestOf(QByteArrayView(text.data(), qsizetype(text.size())));
        // Has to come before json is overwritten, as text refers to the string inside json. The
        // contains check spares copying a text already held.
        if (texts && !texts->contains(key))
            texts->emplace(key, QByteArray::fromStdString(text));
        json = std::move(key);
    } else if (json.is_structured()) {
        for (Json &value : json)
            digest(value, texts);
    }
}

bool holdsDigest(const Json &json)
{
    if (json.is_structured())
        return std::any_of(json.begin(), json.end(), [](const Json &value) { return holdsDigest(value); });
    return isDigest(json);
}

bool restore(Json &json, const Texts &texts)
{
    if (isDigest(json)) {
        const auto found = texts.find(json.get_ref<const std::string &>());
        if (found == texts.end())
            return false;
        json = found->second.toStdString();
        return true;
    }
    // Stops at the first digest not found; values before it are already restored, so after false
    // json may hold a mixture.
    if (json.is_structured())
        return std::all_of(json.begin(), json.end(), [&](Json &value) { return restore(value, texts); });
    return true;
}

} // namespace LongTextDigests
