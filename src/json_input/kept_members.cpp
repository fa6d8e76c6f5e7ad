#include "json_input/kept_members.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

using Json = KeptMembers::Json;
// A map's members as the list they are: the ordered map finds a key by walking its members, so adding or finding
// each of n members through it costs n squared; a file of 100,000 members would take half a minute.
using Members = Json::object_t::Container;

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

Members &membersOf(Json &map)
{
    return static_cast<Members &>(map.get_ref<Json::object_t &>());
}

const Members &membersOf(const Json &map)
{
    return static_cast<const Members &>(map.get_ref<const Json::object_t &>());
}

// Finds a map's members by key: by walking a small map, through a hash of its keys in a large one. The map must
// not gain members while the finder is in use.
class Finder {
public:
    explicit Finder(const Json &map) : members_(membersOf(map))
    {
        if (members_.size() < kIndexedFrom)
            return;
        index_.reserve(members_.size());
        for (std::size_t at = 0; at < members_.size(); ++at)
            index_.emplace(members_[at].first, at);
    }

    [[nodiscard]] std::size_t find(std::string_view key) const
    {
        if (index_.empty()) {
            for (std::size_t at = 0; at < members_.size(); ++at) {
                if (members_[at].first == key)
                    return at;
            }
            return kNowhere;
        }
        const auto found = index_.find(key);
        return found == index_.end() ? kNowhere : found->second;
    }

private:
    static constexpr std::size_t kIndexedFrom = 16;
    const Members &members_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// Room for `size` members. The list itself would copy every member it holds as it grows (a member's key is
// const, so a member cannot be moved), a picture's text of megabytes among them: the values are moved instead.
void reserveMoving(Members &members, std::size_t size)
{
    if (size <= members.capacity())
        return;
    Members grown;
    grown.reserve(size);
    for (auto &[key, value] : members)
        grown.emplace_back(key, std::move(value));
    members.swap(grown);
}

std::optional<long long> versionNumber(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const long long number = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

bool isVersion(std::string_view key)
{
    return key == "version";
}

} // namespace

bool KeptMembers::newerVersion(const Json &version, const Json &than)
{
    return versionNumber(version) > versionNumber(than);
}

Json KeptMembers::of(const Json &read, const Json &written, const std::vector<std::string_view> &readersOwn)
{
    if (read.is_object() && written.is_object()) {
        const Finder ours(written);
        const Members &own = membersOf(written);
        std::vector<std::pair<const std::string *, Json>> kept;
        for (const auto &[key, value] : membersOf(read)) {
            if (std::find(readersOwn.begin(), readersOwn.end(), key) != readersOwn.end())
                continue;
            const std::size_t at = ours.find(key);
            if (at == kNowhere) {
                kept.emplace_back(&key, value);
            } else if (isVersion(key)) {
                if (newerVersion(value, own[at].second))
                    kept.emplace_back(&key, value);
            } else if (Json inner = of(value, own[at].second, readersOwn); !inner.is_null()) {
                kept.emplace_back(&key, std::move(inner));
            }
        }
        if (kept.empty())
            return Json();
        Json result = Json::object();
        Members &members = membersOf(result);
        members.reserve(kept.size());
        for (auto &[key, value] : kept)
            members.emplace_back(*key, std::move(value));
        return result;
    }
    if (read.is_array() && written.is_array()) {
        // Element by element: a list is written in the order it was read.
        const std::size_t count = std::min(read.size(), written.size());
        Json result = Json::array();
        bool any = false;
        for (std::size_t at = 0; at < count; ++at) {
            Json inner = of(read[at], written[at], readersOwn);
            any = any || !inner.is_null();
            result.push_back(std::move(inner));
        }
        return any ? result : Json();
    }
    return Json();
}

void KeptMembers::putBack(Json &written, const Json &kept)
{
    if (written.is_object() && kept.is_object()) {
        std::vector<const Members::value_type *> added;
        {
            const Finder ours(written);
            for (const auto &member : membersOf(kept)) {
                const auto &[key, value] = member;
                const std::size_t at = ours.find(key);
                if (at == kNowhere) {
                    added.push_back(&member);
                    continue;
                }
                Json &own = membersOf(written)[at].second;
                if (!isVersion(key))
                    putBack(own, value);
                else if (newerVersion(value, own))
                    own = value;
            }
        }
        Members &members = membersOf(written);
        reserveMoving(members, members.size() + added.size());
        for (const Members::value_type *member : added)
            members.emplace_back(member->first, member->second);
    } else if (written.is_array() && kept.is_array()) {
        for (std::size_t at = 0; at < std::min(written.size(), kept.size()); ++at) {
            if (!kept[at].is_null())
                putBack(written[at], kept[at]);
        }
    }
}

bool KeptMembers::takeOut(Json &stored, const Json &written, const Json &kept)
{
    if (stored.is_object() && written.is_object() && kept.is_object()) {
        std::vector<bool> gone;
        {
            const Finder theirs(stored);
            const Finder ours(written);
            const Members &own = membersOf(written);
            for (const auto &[key, value] : membersOf(kept)) {
                const std::size_t at = theirs.find(key);
                if (at == kNowhere)
                    return false;
                Json &stood = membersOf(stored)[at].second;
                const std::size_t mine = ours.find(key);
                if (mine == kNowhere) {
                    if (stood != value)
                        return false;
                    gone.resize(stored.size());
                    gone[at] = true;
                } else if (!isVersion(key)) {
                    if (!takeOut(stood, own[mine].second, value))
                        return false;
                } else if (newerVersion(value, own[mine].second)) {
                    if (stood != value)
                        return false;
                    stood = own[mine].second;
                }
            }
        }
        if (!gone.empty()) {
            Members &members = membersOf(stored);
            Members left;
            left.reserve(members.size());
            for (std::size_t at = 0; at < members.size(); ++at) {
                if (!gone[at])
                    left.emplace_back(members[at].first, std::move(members[at].second));
            }
            members.swap(left);
        }
        return true;
    }
    if (stored.is_array() && written.is_array() && kept.is_array()) {
        const std::size_t count = std::min({stored.size(), written.size(), kept.size()});
        for (std::size_t at = 0; at < count; ++at) {
            if (!kept[at].is_null() && !takeOut(stored[at], written[at], kept[at]))
                return false;
        }
        return true;
    }
    // Kept inside a value that written no longer holds as a map or list: putBack put nothing there.
    return true;
}
