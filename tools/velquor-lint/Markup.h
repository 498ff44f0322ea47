#pragma once

#include "story/EventData.h"

#include <string>
#include <vector>

namespace lint {

class Report;
struct SceneScript;

// Checks one text the game parses as markup (a talk text, a speaker, a choice
// caption): brackets, inline commands the game does not know, characters the
// characters file lacks, sound keys. what names the text in messages
// ("argument 2 of talk").
void checkMarkup(const SceneScript& scene, int event, const std::string& text, const std::string& what,
                 Report& report);

// The texts of an event that the game parses as markup (by its command's roles).
std::vector<std::string> markupArguments(const EventData& event);

// The sound keys of the [se name=KEY] commands of a text.
std::vector<std::string> markupSoundKeys(const std::string& text);

} // namespace lint
