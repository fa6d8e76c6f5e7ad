#include "ostrel/lv_barcode/lv_linear_barcode.h"

#include <array>
#include <limits>

namespace {

// Bar and space widths of the 107 Code 128 symbol characters, bar first.
constexpr std::array<const char *, 107> kCode128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

enum Code128Set { SetA = 0, SetB = 1, SetC = 2, SetCount = 3 };

constexpr int kShift = 98;
constexpr int kStartValue[SetCount] = {103, 104, 105};
constexpr int kStop = 106;
// The value that switches from one set (row) to another (column); -1 on the diagonal.
constexpr int kSwitchValue[SetCount][SetCount] = {{-1, 100, 99}, {101, -1, 99}, {101, 100, -1}};

// The function characters arrive as these four code points.
constexpr char16_t kFnc1 = 0x00FA;
constexpr char16_t kFnc4 = 0x00FD;
constexpr int kFncValueA[4] = {102, 97, 96, 101};
constexpr int kFncValueB[4] = {102, 97, 96, 100};

// Value of one character in set A or B, or -1 when the set has no such character.
int valueIn(Code128Set set, char16_t ch)
{
    if (ch >= kFnc1 && ch <= kFnc4)
        return (set == SetA ? kFncValueA : kFncValueB)[ch - kFnc1];
    if (set == SetA) {
        if (ch < 0x20)
            return ch + 64;
        if (ch < 0x60)
            return ch - 0x20;
        return -1;
    }
    if (ch >= 0x20 && ch < 0x80)
        return ch - 0x20;
    return -1;
}

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Shortest symbol character sequence over the three code sets, found by dynamic programming from the
// end of the data: cost[i][s] is the fewest characters that encode data[i..] when set s is active.
std::vector<int> code128Values(const std::u16string &data)
{
    const size_t n = data.size();
    constexpr int kInfinity = std::numeric_limits<int>::max() / 4;
    enum Step { Single, Pair, ShiftOne, Switch };
    struct Choice {
        Step step = Single;
        int target = 0;
    };
    std::vector<std::array<int, SetCount>> cost(n + 1);
    std::vector<std::array<Choice, SetCount>> choice(n + 1);
    std::vector<std::array<int, SetCount>> stayCost(n + 1);
    std::vector<std::array<Choice, SetCount>> stayChoices(n + 1);
    cost[n] = {0, 0, 0};

    for (size_t i = n; i-- > 0;) {
        const char16_t ch = data[i];
        // First the cost of encoding at position i without changing set.
        std::array<int, SetCount> stay{kInfinity, kInfinity, kInfinity};
        std::array<Choice, SetCount> stayChoice{};
        for (int s = SetA; s <= SetB; ++s) {
            const auto set = static_cast<Code128Set>(s);
            if (valueIn(set, ch) >= 0) {
                stay[s] = 1 + cost[i + 1][s];
                stayChoice[s] = {Single, s};
            }
            const auto other = static_cast<Code128Set>(1 - s);
            if (!(ch >= kFnc1 && ch <= kFnc4) && valueIn(other, ch) >= 0 && 2 + cost[i + 1][s] < stay[s]) {
                stay[s] = 2 + cost[i + 1][s];
                stayChoice[s] = {ShiftOne, s};
            }
        }
        if (ch == kFnc1) {
            stay[SetC] = 1 + cost[i + 1][SetC];
            stayChoice[SetC] = {Single, SetC};
        } else if (i + 1 < n && isDigit(ch) && isDigit(data[i + 1])) {
            stay[SetC] = 1 + cost[i + 2][SetC];
            stayChoice[SetC] = {Pair, SetC};
        }
        stayCost[i] = stay;
        stayChoices[i] = stayChoice;
        // Then the option of switching set first.
        for (int s = 0; s < SetCount; ++s) {
            cost[i][s] = stay[s];
            choice[i][s] = stayChoice[s];
            for (int t = 0; t < SetCount; ++t) {
                if (t != s && stay[t] < kInfinity && 1 + stay[t] < cost[i][s]) {
                    cost[i][s] = 1 + stay[t];
                    choice[i][s] = {Switch, t};
                }
            }
        }
        if (cost[i][SetA] >= kInfinity && cost[i][SetB] >= kInfinity && cost[i][SetC] >= kInfinity)
            throw BarcodeException(QStringLiteral("Code 128 cannot encode '%1'").arg(QChar(ch)));
    }

    // The start character picks the first set for free.
    int start = SetA;
    for (int s = SetB; s < SetCount; ++s)
        if (n > 0 && stayCost[0][s] < stayCost[0][start])
            start = s;

    std::vector<int> values{kStartValue[start]};
    int set = start;
    size_t i = 0;
    while (i < n) {
        Choice c = i == 0 ? stayChoices[0][set] : choice[i][set];
        if (c.step == Switch) {
            values.push_back(kSwitchValue[set][c.target]);
            set = c.target;
            c = stayChoices[i][set];
        }
        const char16_t ch = data[i];
        if (c.step == Pair) {
            values.push_back((ch - u'0') * 10 + (data[i + 1] - u'0'));
            i += 2;
        } else if (c.step == ShiftOne) {
            values.push_back(kShift);
            values.push_back(valueIn(static_cast<Code128Set>(1 - set), ch));
            ++i;
        } else {
            values.push_back(set == SetC ? kFncValueA[0] : valueIn(static_cast<Code128Set>(set), ch));
            ++i;
        }
    }
    int check = values[0];
    for (size_t k = 1; k < values.size(); ++k)
        check += static_cast<int>(k) * values[k];
    values.push_back(check % 103);
    values.push_back(kStop);
    return values;
}

} // namespace

BarcodeModules LvBarcodeCode128::encode(const QString &data) const
{
    const QString adapted = adaptData(data, false);
    if (adapted.isEmpty())
        return {};
    std::vector<bool> row;
    for (const int value : code128Values(adapted.toStdU16String())) {
        bool dark = true;
        for (const char *w = kCode128Widths[static_cast<size_t>(value)]; *w; ++w) {
            row.insert(row.end(), static_cast<size_t>(*w - '0'), dark);
            dark = !dark;
        }
    }
    return BarcodeModules::fromPattern(row, textString(data));
}

QString LvBarcodeCode128::adaptData(const QString &data, bool) const
{
    return data;
}

QString LvBarcodeCode128::textString(const QString &data) const
{
    QString text = adaptData(data, true);
    for (QChar &ch : text) {
        if (ch < QChar(0x20) || ch > QChar(0x7F))
            ch = QLatin1Char(' ');
    }
    return text.trimmed();
}
