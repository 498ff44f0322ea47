/*
 * Checks where Japanese sentences are cut into phrases: the text goes to UTF-16,
 * japanesePhraseGaps flags the cuts, and the slices return as UTF-8 for comparison.
 */
#include "engine/base/StringUtils.h"
#include "engine/text/PhraseModel.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> phrasesOf(const std::string& utf8) {
    const std::u16string text = vq::StringUtils::utf8ToUtf16(utf8);
    const std::vector<bool> gaps = vq::phrase::japanesePhraseGaps(text);
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        // A flag at i cuts before unit i: "あいう。えお" is cut at 4, and the end at 6 closes the last
        // phrase. The end is tested first, so gaps is not read at text.size().
        if (i == text.size() || gaps[i]) {
            out.push_back(vq::StringUtils::utf16ToUtf8(text.substr(start, i - start)));
            start = i;
        }
    }
    return out;
}

// The phrases the model's own reference reader gives for the same sentences.
TEST(PhraseModel, CutsSentencesIntoThePhrasesOfTheModel) {
    const struct {
        const char* text;
        std::vector<std::string> phrases;
    } cases[] = {
        {"今日は電車でアキくんと会社へ行きます。", {"今日は", "電車で", "アキくんと", "会社へ", "行きます。"}},
        {"「それ、本当に大丈夫なの？」とミオが言った。", {"「それ、", "本当に", "大丈夫なの？」と", "ミオが", "言った。"}},
        {"あいう。えお", {"あいう。", "えお"}},
        {"あ", {"あ"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phrasesOf(c.text), c.phrases) << c.text;
    }
    EXPECT_TRUE(vq::phrase::japanesePhraseGaps(u"").empty());
}

} // namespace
