#include "engine/text/PhraseModel.h"

#include <unordered_map>

namespace vq::phrase {

namespace {

// A feature's group, length and units packed into one key: no string is made per lookup.
constexpr uint64_t pack(int group, int length, char16_t a, char16_t b, char16_t c) {
    return (static_cast<uint64_t>(group) << 52) | (static_cast<uint64_t>(length) << 48) |
           (static_cast<uint64_t>(a) << 32) | (static_cast<uint64_t>(b) << 16) | static_cast<uint64_t>(c);
}

struct Table {
    std::unordered_map<uint64_t, int32_t> scores;
    int64_t base = 0; // minus half of all scores: the threshold a gap must pass
};

const Table& japaneseTable() {
    static const Table table = [] {
        Table t;
        t.scores.reserve(static_cast<size_t>(kJapaneseModelSize) * 2);
        int64_t sum = 0;
        for (int i = 0; i < kJapaneseModelSize; ++i) {
            const Feature& f = kJapaneseModel[i];
            t.scores.emplace(pack(f.group, f.length, f.units[0], f.units[1], f.units[2]), f.score);
            sum += f.score;
        }
        // Half of an odd sum: the comparison below doubles both sides instead of rounding.
        t.base = -sum;
        return t;
    }();
    return table;
}

} // namespace

std::vector<bool> japanesePhraseGaps(std::u16string_view text) {
    const Table& table = japaneseTable();
    const int n = static_cast<int>(text.size());
    std::vector<bool> gaps(text.size(), false);
    auto at = [&](int i) { return text[static_cast<size_t>(i)]; };
    // The score of a run of `length` units from `from`; a run reaching past either end scores nothing.
    auto score = [&](int group, int from, int length) -> int64_t {
        if (from < 0 || from + length > n) {
            return 0;
        }
        const char16_t a = at(from);
        const char16_t b = length > 1 ? at(from + 1) : u'\0';
        const char16_t c = length > 2 ? at(from + 2) : u'\0';
        const auto found = table.scores.find(pack(group, length, a, b, c));
        return found == table.scores.end() ? 0 : found->second;
    };
    for (int i = 1; i < n; ++i) {
        int64_t sum = 0;
        for (int k = 0; k < 6; ++k) {
            sum += score(k, i - 3 + k, 1); // UW1..UW6
        }
        for (int k = 0; k < 3; ++k) {
            sum += score(6 + k, i - 2 + k, 2); // BW1..BW3
        }
        for (int k = 0; k < 4; ++k) {
            sum += score(9 + k, i - 3 + k, 3); // TW1..TW4
        }
        // sum - total/2 > 0, with both sides doubled.
        gaps[static_cast<size_t>(i)] = 2 * sum + table.base > 0;
    }
    return gaps;
}

} // namespace vq::phrase
