#pragma once

// Shared by the markup tests, the markup fuzzer and the markup benchmark.

#include "MarkupOracle.h"

#include "engine/base/AutoreleasePool.h"
#include "foundation/CharacterData.h"
#include "story/script/ScriptManager.h"

namespace markup_oracle {

// Gives the parser one character record per entry.
inline void installNames(const Names& names) {
    vq::AutoreleasePool::Scope pool;
    std::map<int, vq::RefPtr<CharacterData>> table;
    for (const auto& [no, name] : names) {
        CharacterData* character = CharacterData::create();
        character->setNo(no);
        character->setName(name.first);
        character->setFullName(name.second);
        table[no] = character;
    }
    ScriptManager::getInstance()->setCharacterData(table);
}

// The game's command index in the terms of run().
inline decltype(Result::index) indexOf(const CommandIndex& commands) {
    decltype(Result::index) index;
    for (const auto& [position, list] : commands) {
        for (const vq::RefPtr<ScriptCommand>& command : list) {
            index[position].push_back({command->getCommand(), command->getOptions()});
        }
    }
    return index;
}

// Parses text with the game's parser and gives its result in the terms of run().
inline Result parseWithScriptManager(const std::string& text) {
    ScriptManager* manager = ScriptManager::getInstance();
    Result result;
    result.text = manager->setTextScript(text, true);
    result.index = indexOf(manager->getCommandIndex());
    return result;
}

} // namespace markup_oracle
