// What a reader of this version does not know in JSON it reads, kept so that what is written from it carries
// it back: the members of an object that this version's writer leaves out, at every depth.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <vector>

class KeptMembers {
public:
    using Json = nlohmann::ordered_json;

    // What `read` holds that `written` (this version's writing of what was read from it) leaves out: a member
    // that written does not hold is kept whole; a member both hold as maps is kept as what its own members leave
    // out, and one both hold as lists element by element (as a list of the same length, null where nothing is
    // kept), so that unknown members inside known ones are kept too; a "version" newer than the written one is
    // kept. Members named in `readersOwn` are taken by some reader of this version although no writer writes
    // them: they are never kept, at any depth. A map, or null when nothing is kept.
    static Json of(const Json &read, const Json &written, const std::vector<std::string_view> &readersOwn = {});

    // Puts what `of` kept back into written: a member written does not hold goes at its end; into a map or list
    // that written holds, its kept members go in turn; a member written holds stays its own, except a newer
    // "version". Time in proportion to the members of both.
    static void putBack(Json &written, const Json &kept);

    // The inverse of putBack for comparing: takes out of `stored` (written and kept put back, as a save wrote it)
    // what putBack put into `written` from kept. False when a kept member is not in stored as it was kept.
    static bool takeOut(Json &stored, const Json &written, const Json &kept);

    // Whether a "version" text stands for a newer version than another ("009" is newer than "004").
    static bool newerVersion(const Json &version, const Json &than);
};
