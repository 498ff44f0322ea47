// Feeds arbitrary bytes to the markup parser and, for inputs under 2 KiB,
// compares its result with the pass-by-pass form; any difference aborts.

#include "story/MarkupOracle.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "game/CharacterData.h"
#include "story/script/ScriptManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Bracket-free names: the pass-by-pass form would read brackets in a name as markup.
const markup_oracle::Names kNames = {{1, {"ユウ", "星野ユウ"}}, {2, {"Ann", "Ann Lee"}}, {3, {"", "x"}}};

void setUpCharacters() {
    vq::AutoreleasePool::Scope pool;
    std::map<int, vq::RefPtr<CharacterData>> table;
    for (const auto& [no, names] : kNames) {
        CharacterData* character = CharacterData::create();
        character->setNo(no);
        character->setName(names.first);
        character->setFullName(names.second);
        table[no] = character;
    }
    ScriptManager::getInstance()->setCharacterData(table);
}

[[noreturn]] void mismatch(const std::string& input, const char* what) {
    std::fprintf(stderr, "markup parser and pass-by-pass form differ in %s for input of %zu bytes\n", what,
                 input.size());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUpCharacters(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vq::AutoreleasePool::Scope pool;
    ScriptManager* manager = ScriptManager::getInstance();

    const std::string processed = manager->setTextScript(text, true);
    if (size < 2048) {
        const markup_oracle::Result expected = markup_oracle::run(text, kNames);
        if (processed != expected.text) {
            mismatch(text, "the text");
        }
        markup_oracle::Result actual;
        for (const auto& [position, commands] : manager->getCommandIndex()) {
            for (const vq::RefPtr<ScriptCommand>& command : commands) {
                actual.index[position].push_back({command->getCommand(), command->getOptions()});
            }
        }
        if (actual.index != expected.index) {
            mismatch(text, "the command index");
        }
    }

    // The other ways in must hold up as well.
    manager->getReplaceFromCommand(manager->getCommand(vq::StringUtils::utf8ToUtf16(text)));
    manager->isExistCommand(processed, "w");
    return 0;
}
