// Texts of a picture's size (base64 of a photo) in JSON snapshots of a label, held as their digest: undo steps
// and the unsaved-change snapshot would otherwise each copy every picture of the label whole.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace LongTextDigests {

// A text this long (in bytes) is held as its digest: pictures, not words.
constexpr std::size_t kMinBytes = 64 * 1024;

// The text of each digest, kept once however many snapshots hold it.
using Texts = std::unordered_map<std::string, std::string>;

// Replaces each long text in json by its digest; with texts, the text is moved there.
void digest(nlohmann::ordered_json &json, Texts *texts = nullptr);
bool holdsDigest(const nlohmann::ordered_json &json);
// Puts each digest's text back from texts; false when one is not there.
bool restore(nlohmann::ordered_json &json, const Texts &texts);

} // namespace LongTextDigests
