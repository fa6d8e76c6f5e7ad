// Texts of a picture's size (base64 of a photo) in JSON snapshots of a label, held as their digest: undo steps
// and the unsaved-change snapshot would otherwise each copy every picture of the label whole.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace LongTextDigests {

// A text this long (in bytes) is held as its digest: pictures, not words.
constexpr std::size_t kMinBytes = 64 * 1024;

// The text of each digest, kept once however many snapshots hold it; a picture's text is shared with the
// node that holds it rather than copied.
using Texts = std::unordered_map<std::string, QByteArray>;

// While a scope is open on its thread, nodes write their long texts through jsonText as digests, the texts
// going to the scope's texts (when it has some): a snapshot of a label then never copies a picture.
class Scope {
public:
    // How a long text is written inside the scope.
    enum class Long {
        // As its digest, which tells two texts apart.
        digest,
        // As a mark alone, for JSON of which only the members are read: no digest of a picture is worked out.
        mark,
    };

    explicit Scope(Texts *texts = nullptr, Long written = Long::digest);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    Texts *texts_;
    Long written_;
    Scope *outer_;
    friend nlohmann::ordered_json jsonText(const QByteArray &text);
};

// The text as a JSON value: the text itself, or its digest inside a scope when it is long.
nlohmann::ordered_json jsonText(const QByteArray &text);

// Replaces each long text in json by its digest; with texts, the text is kept there.
void digest(nlohmann::ordered_json &json, Texts *texts = nullptr);
bool holdsDigest(const nlohmann::ordered_json &json);
// Puts each digest's text back from texts; false when one is not there.
bool restore(nlohmann::ordered_json &json, const Texts &texts);

} // namespace LongTextDigests
