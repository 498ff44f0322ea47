#pragma once

#include "story/script/ScriptCommand.h"

#include <map>
#include <string>

// The commands of one text by the position of the letter that stands for
// each, counted in UTF-16 units of the text as shown.
using CommandIndex = std::map<int, ScriptCommandList>;

// A text after its markup: what is shown and the commands kept from it. It is
// a value, handed from the parser to whoever shows the text, so that a second
// text parsed meanwhile (a speaker name, a choice, an effect script) cannot
// change the commands of a message that is still on screen.
struct ParsedText {
    std::string text;
    CommandIndex commands;
};
