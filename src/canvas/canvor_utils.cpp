/*
 * Decides whether two JSON node maps still describe the same content, and does the box geometry
 * that the canvas needs for turned and fitted rectangles. A comparison starts in isMapEqual(),
 * which rejects differing key counts first, then sorts each value by its Kind and picks the
 * matching test: recursion for maps, element by element for lists, truncated decimals for reals.
 * The first difference ends the walk. The geometry functions are pure arithmetic, and nothing here
 * keeps state between calls.
 */
#include "canvas/canvor_utils.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using Json = nlohmann::ordered_json;

// Off by default: a comparison runs for every node on every recorded edit.
Q_LOGGING_CATEGORY(lcCanvasCompare, "tagwell.canvas.compare", QtWarningMsg)

namespace canvor_detail {

bool isIgnored(const std::string &key, const std::vector<std::string> &ignoreKeys)
{
    return std::find(ignoreKeys.begin(), ignoreKeys.end(), key) != ignoreKeys.end();
}

// Counts the keys left once the ignored ones are taken out, so that two maps differing only in
// ignored keys get the same count. With "x" ignored, {"a":1,"x":2} counts 1, as {"a":1} does.
std::size_t keptKeyCount(const Json &map, const std::vector<std::string> &ignoreKeys)
{
    if (ignoreKeys.empty())
        return map.size();
    std::size_t n = 0;
    for (auto it = map.begin(); it != map.end(); ++it)
        n += isIgnored(it.key(), ignoreKeys) ? 0 : 1;
    return n;
}

// The runtime kind of a decoded value: signed and unsigned integers are one kind (both are integers to
// a reader), reals another; a list whose first element is a map is a list of maps.
enum class Kind { null, boolean, integer, real, text, map, list, listOfMaps, other };

Kind kindOf(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::null: return Kind::null;
    case Json::value_t::boolean: return Kind::boolean;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return Kind::integer;
    case Json::value_t::number_float: return Kind::real;
    case Json::value_t::string: return Kind::text;
    case Json::value_t::object: return Kind::map;
    // The emptiness test must come first, because front() needs an element. An empty list is
    // therefore a plain list, and [] against [{}] already differs in kind.
    case Json::value_t::array: return !v.empty() && v.front().is_object() ? Kind::listOfMaps : Kind::list;
    default: return Kind::other;
    }
}

bool realsEqual(double a, double b)
{
    return std::trunc(a * 100) == std::trunc(b * 100);
}

// Element-wise comparison of two plain lists: nested lists must be of the same kind and equal, nested
// maps equal key by key.
bool plainListsEqual(const Json &a, const Json &b)
{
    // Equal sizes are also what allows b to be indexed with a's positions below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Json &x = a[i];
        const Json &y = b[i];
        if (x.is_array() && y.is_array()) {
            if (kindOf(x) != kindOf(y) || x != y)
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

} // namespace canvor_detail

bool CanvorUtils::isMapEqual(const Json &map1, const Json &map2, const std::vector<std::string> &ignoreKeys)
{
    using namespace canvor_detail;
    if (!map1.is_object() || !map2.is_object())
        return false;
    // The loop below walks map1 alone, so an extra key in map2 shows up only here: {"a":1} against
    // {"a":1,"b":2} counts 1 and 2.
    if (keptKeyCount(map1, ignoreKeys) != keptKeyCount(map2, ignoreKeys))
        return false;

    static const Json kNull;
    for (auto it = map1.begin(); it != map1.end(); ++it) {
        const std::string &key = it.key();
        if (isIgnored(key, ignoreKeys))
            continue;
        const Json &first = it.value();
        auto found = map2.find(key);
        // A key that map2 lacks is read as null, so any non-null value in map1 then fails on kind.
        const Json &second = found == map2.end() ? kNull : *found;

        const Kind kind = kindOf(first);
        bool equal = true;
        // Kinds are compared before values because the library's own == would accept 1 and 1.0 as
        // equal.
        if (kind != kindOf(second)) {
            equal = false;
        } else if (kind == Kind::map) {
            equal = isMapEqual(first, second, ignoreKeys);
        } else if (kind == Kind::listOfMaps) {
            equal = first.size() == second.size();
            for (std::size_t i = 0; equal && i < first.size(); ++i) {
                const Json &x = first[i];
                const Json &y = second[i];
                equal = x.is_object() && y.is_object() ? isMapEqual(x, y) : x == y;
            }
        } else if (kind == Kind::list) {
            equal = plainListsEqual(first, second);
        } else if (kind == Kind::real) {
            equal = realsEqual(first.get<double>(), second.get<double>());
        } else {
            equal = first == second;
        }
        if (!equal) {
            // The logging macro evaluates what is streamed only while the category is enabled, so
            // the dumps cost nothing otherwise. A difference deep inside logs one line for each
            // enclosing map as the recursion returns.
            const auto code = map1.find("code");
            qCDebug(lcCanvasCompare).noquote() << "isMapEqual: code =" << QString::fromStdString(code == map1.end() ? "null" : code->dump())
                               << "key =" << QString::fromStdString(key) << QString::fromStdString(first.dump())
                               << "!=" << QString::fromStdString(second.dump());
            return false;
        }
    }
    return true;
}

// Turns the vector from the centre to the corner and adds the centre back. A 100 by 40 box at 90
// degrees gives (70, -30): its old top-left is now the top-right of the standing box.
QPointF CanvorUtils::offsetAngleTransform(const QSizeF &size, double angle)
{
    const double mx = size.width() / 2;
    const double my = size.height() / 2;
    const double a = angle * M_PI / 180.0;
    return {mx - (mx * std::cos(a) - my * std::sin(a)), my - (mx * std::sin(a) + my * std::cos(a))};
}

// Clockwise turns: with left, top, right, bottom of 1, 2, 3, 4, one turn gives 4, 1, 2, 3. Masking
// makes -1 act as 3, a turn the other way.
QMarginsF CanvorUtils::edgeInsetsTransform(const QMarginsF &insets, int quarterTurns)
{
    const double l = insets.left(), t = insets.top(), r = insets.right(), b = insets.bottom();
    switch (quarterTurns & 3) {
    case 1: return {b, l, t, r};
    case 2: return {r, b, l, t};
    case 3: return {t, r, b, l};
    default: return insets;
    }
}

// Tries the full-height and the full-width candidate and switches when the first overflows: 400 by
// 100 in 300 by 200 gives 800 by 200, too wide, so 300 by 75 is returned. Both sides of size must
// be non-zero, since the ratio divides by them.
QSizeF CanvorUtils::sizeZoom(const QSizeF &size, const QSizeF &box)
{
    const double r = size.width() / size.height();
    const QSizeF a(box.height() * r, box.height());
    const QSizeF b(box.width(), box.width() / r);
    QSizeF current = box.width() > box.height() ? a : b;
    if (current.width() > box.width())
        current = b;
    if (current.height() > box.height())
        current = a;
    return current;
}
