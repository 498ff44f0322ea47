#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vq::phrase {

// One scored feature of a phrase model: a run of one to three UTF-16 units at
// a fixed place around the gap between two letters. The groups, numbered 0 to
// 12, are the single units three before to three after the gap (UW1..UW6),
// the pairs ending at, across and starting at it (BW1..BW3) and the triples
// (TW1..TW4), in that order.
struct Feature {
    uint8_t group;
    uint8_t length;
    char16_t units[3];
    int32_t score;
};

extern const Feature kJapaneseModel[];
extern const int kJapaneseModelSize;

// Where Japanese text may break between phrases (文節): gaps[i] is true when
// a phrase begins at UTF-16 unit i (0 < i < text.size()). A gap scores the
// model's features around it; it is a boundary when the sum is above half the
// sum of every score in the model.
std::vector<bool> japanesePhraseGaps(std::u16string_view text);

} // namespace vq::phrase
