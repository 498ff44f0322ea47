// Feeds arbitrary bytes to the markup parser and, for inputs under 2 KiB,
// compares its result with the pass-by-pass form; any difference aborts.

#include "story/MarkupTestSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "story/script/ScriptManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Bracket-free names: the pass-by-pass form would read brackets in a name as markup.
const markup_oracle::Names kNames = {{1, {"ユウ", "星野ユウ"}}, {2, {"Ann", "Ann Lee"}}, {3, {"", "x"}}};

[[noreturn]] void mismatch(const std::string& input, const char* what) {
    std::fprintf(stderr, "markup parser and pass-by-pass form differ in %s for input of %zu bytes\n", what,
                 input.size());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (markup_oracle::installNames(kNames), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vq::AutoreleasePool::Scope pool;
    ScriptManager* manager = ScriptManager::getInstance();

    const markup_oracle::Result actual = markup_oracle::parseWithScriptManager(text);
    // As the story reads a message: a value whose commands go back for the next one.
    static ParsedText previous;
    ParsedText parsed = manager->parseText(text);
    manager->recycle(std::move(previous.commands));
    if (parsed.text != actual.text) {
        mismatch(text, "the text of a message read as a value");
    }
    if (size < 2048) {
        const markup_oracle::Result expected = markup_oracle::run(text, kNames);
        if (actual.text != expected.text) {
            mismatch(text, "the text");
        }
        if (actual.index != expected.index) {
            mismatch(text, "the command index");
        }
        if (markup_oracle::indexOf(parsed.commands) != expected.index) {
            mismatch(text, "the commands of a message read as a value");
        }
    }
    previous = std::move(parsed);

    // The other ways in must hold up as well.
    manager->getReplaceFromCommand(manager->getCommand(vq::StringUtils::utf8ToUtf16(text)));
    manager->isExistCommand(actual.text, "w");
    return 0;
}
